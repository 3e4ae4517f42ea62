// The fuzz input is a filter text of a measurement program, imported into an input and an output
// channel of a 4x8 and a 2x4 data set, and the result exported again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/DataDefine.h"
#include "model/Audio_Data.h"
#include "model/EqImport.h"

namespace {

korvex::CAudio_Data& DataSet(int modelType) {
  static korvex::CAudio_Data fine;
  static korvex::CAudio_Data coarse;
  korvex::CAudio_Data& data = modelType == korvex::model_type::k4x8 ? fine : coarse;
  (void)data.SetModelType(modelType);
  return data;
}

}  // namespace

// The data sets live across inputs (building them costs more than a short text); an applied
// import changes only what the next one overwrites.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvex;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const int modelType : {model_type::k4x8, model_type::k2x4}) {
    CAudio_Data& dataSet = DataSet(modelType);
    for (const EqChannel channel : {EqChannel{true, 0}, EqChannel{false, 7}}) {
      const EqImportPlan plan = EqImport::Plan(dataSet, channel, text);
      if (EqImport::Apply(dataSet, plan)) {
        (void)EqImport::Export(dataSet, channel, EqTextFormat::kEqualizerApo);
      }
    }
  }
  return 0;
}
