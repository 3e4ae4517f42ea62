// One screen's session and its channel windows without the screen's drawing, for the page
// tests: pages are opened the way a block button opens them and edit the session's records.
#pragma once

#include <QtTest>

#include "controls/NumEdit.h"
#include "editors/ChannelWindows.h"
#include "session/DeviceSession.h"

Q_DECLARE_METATYPE(korvex::ScreenModel)
Q_DECLARE_METATYPE(korvex::Side)
Q_DECLARE_METATYPE(Qt::Key)

namespace korvex::test {

struct World {
  explicit World(ScreenModel model) : session(model), windows(session, screen, nullptr, nullptr) {
    screen.show();
  }

  // The page `editor` opens for `channel` of `side`; null when the window has no such page.
  template <typename Page>
  Page* Open(Side side, int channel, ScreenIntent editor) {
    windows.Open(side, channel, editor);
    ChannelWindow* window = windows.Window(side);
    return window == nullptr ? nullptr : qobject_cast<Page*>(window->Page(window->ShownPage()));
  }

  DeviceSession session;
  QWidget screen;
  ChannelWindows windows;
};

// Replaces a field's text by `text` typed on the keyboard and commits it with Enter.
inline void Type(NumEdit* field, const QString& text) {
  field->setFocus();
  field->selectAll();
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Return);
}

inline QString Decimal(double value, int decimals) {
  return QString::number(value, 'f', decimals);
}

}  // namespace korvex::test
