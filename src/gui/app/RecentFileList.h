// The list of recently used program files (most recent first, four entries), kept in the
// application's settings under "Recent File List".
#pragma once

#include <QSettings>
#include <QStringList>

namespace korvex {

class RecentFileList {
 public:
  static constexpr int kMaxEntries = 4;

  // Reads the stored list; `settings` must outlive this object.
  explicit RecentFileList(QSettings& settings);

  // Puts `path` first (removing an older entry of the same file), drops entries beyond four
  // and stores the list.
  void Add(const QString& path);
  void Remove(const QString& path);
  [[nodiscard]] const QStringList& Files() const { return files_; }

 private:
  void Save();

  QSettings& settings_;
  QStringList files_;
};

}  // namespace korvex
