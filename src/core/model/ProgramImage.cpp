/*
 * Copies and resets program images; copying an image onto itself does nothing, and a reset assigns
 * a default image.
 */
#include "model/ProgramImage.h"

namespace korvex {

void CopyImage(ProgramImage& destination, const ProgramImage& source) {
  if (&destination != &source) {
    destination = source;
  }
}

void ResetImage(ProgramImage& image) {
  image = ProgramImage{};
}

}  // namespace korvex
