/*
 * Keeps the recent-file list in memory and mirrors it into the settings keys File1 to File4 of one
 * group. The constructor loads the list; Add and Remove edit it and each then calls Save, which
 * rewrites all four slots.
 */
#include "app/RecentFileList.h"

#include <QFileInfo>

namespace korvex {

namespace {

const QString kGroup = QStringLiteral("Recent File List");

// Index 0 maps to key "File1".
QString Key(int i) {
  return QStringLiteral("File%1").arg(i + 1);
}

// Two spellings of one file name the same entry.
bool SameFile(const QString& a, const QString& b) {
  return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

}  // namespace

RecentFileList::RecentFileList(QSettings& settings) : settings_(settings) {
  settings_.beginGroup(kGroup);
  for (int i = 0; i < kMaxEntries; ++i) {
    const QString path = settings_.value(Key(i)).toString();
    // Empty or missing slots are skipped, so a gap among the stored keys closes up in memory.
    if (!path.isEmpty()) {
      files_ << path;
    }
  }
  settings_.endGroup();
}

void RecentFileList::Add(const QString& path) {
  if (path.isEmpty()) {
    return;
  }
  // Compares absolute paths, so "a.prg" and "./a.prg" count as one file and only the newly added
  // spelling stays.
  files_.removeIf([&path](const QString& entry) { return SameFile(entry, path); });
  files_.prepend(path);
  while (files_.size() > kMaxEntries) {
    files_.removeLast();
  }
  Save();
}

void RecentFileList::Remove(const QString& path) {
  files_.removeIf([&path](const QString& entry) { return SameFile(entry, path); });
  Save();
}

void RecentFileList::Save() {
  settings_.beginGroup(kGroup);
  // Slots past the list's end are removed, so a shorter list leaves no stale keys behind.
  for (int i = 0; i < kMaxEntries; ++i) {
    if (i < files_.size()) {
      settings_.setValue(Key(i), files_[i]);
    } else {
      settings_.remove(Key(i));
    }
  }
  settings_.endGroup();
  settings_.sync();
}

}  // namespace korvex
