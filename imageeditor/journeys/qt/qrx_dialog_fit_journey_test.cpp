// Every dialog and window of QRX, opened from its menus as a user opens
// them on a picture, lies on the screen it opens on with its frame, its
// buttons and every page of its tabs: the journeys' screen, a laptop's
// 1366 x 768, and 1920 x 1080 scaled by 2 (960 x 540 to the program).
#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "imageeditor/journeys/qt/qrx_dialog_fit.h"
#include "imageeditor/journeys/qt/qrx_dialog_rows.h"
#include "imageeditor/journeys/qt/qrx_journey.h"
#include "imageeditor/qt/main_frame.h"
#include "platform/qt/screen_fit.h"
#include "ui/qt/dialog_widget.h"

namespace imageeditor {
namespace dialog_fit {
namespace {

// The shown top-level windows other than the main window and the popups.
std::set<QWidget*> OtherWindows(QWidget* frame) {
  std::set<QWidget*> shown;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w != frame && !qobject_cast<QMenu*>(w) && w->windowType() != Qt::Popup &&
        w->windowType() != Qt::ToolTip && w->windowType() != Qt::SplashScreen)
      shown.insert(w);
  return shown;
}

struct ReadItem {
  QStringList path;  // plain texts from the menu bar
  bool enabled = true;
};

// The action of `menu` whose plain text is `text` (menus that are made
// anew as they open are looked up each time), or null.
QAction* ActionNamed(const QList<QAction*>& actions, const QString& text) {
  for (QAction* action : actions)
    if (!action->isSeparator() && action->isVisible() && Plain(action->text()) == text) return action;
  return nullptr;
}

// The items of a menu and its submenus; the submenus' states are set as
// they open, so each is opened with the mouse.
void ReadItems(QMenu* menu, const QStringList& above, std::vector<ReadItem>* items) {
  QStringList texts;
  for (QAction* action : menu->actions())
    if (!action->isSeparator() && action->isVisible()) texts << Plain(action->text());
  for (const QString& text : texts) {
    QAction* action = ActionNamed(menu->actions(), text);
    if (!action) continue;
    const QStringList here = above + QStringList{text};
    if (QPointer<QMenu> sub = action->menu()) {
      if (!action->isEnabled()) continue;
      const QPoint centre = menu->actionGeometry(action).center();
      QTest::mouseMove(menu, centre);
      QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, centre);
      EXPECT_TRUE(QrxJourney::WaitFor([sub] { return sub && sub->isVisible(); }, 3000)) << here.join('/').toStdString();
      if (sub) ReadItems(sub, here, items);
      continue;
    }
    items->push_back({here, action->isEnabled()});
  }
}

void ClosePopups() { ClosePopupsNow(); }

// The item clicked as a user clicks it: the menu's title, each submenu's
// item, the item; false when one is not there or greyed now.
bool Click(QMenuBar* bar, const ReadItem& item) {
  QAction* title = ActionNamed(bar->actions(), item.path.front());
  if (!title || !title->menu() || !title->isEnabled()) return false;
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(title).center());
  QPointer<QMenu> menu = title->menu();
  if (!QrxJourney::WaitFor([menu] { return menu && menu->isVisible(); }, 3000)) return false;
  for (qsizetype level = 1; level < item.path.size(); ++level) {
    QAction* action = menu ? ActionNamed(menu->actions(), item.path[level]) : nullptr;
    if (!action || !action->isEnabled()) {
      ClosePopups();
      return false;
    }
    const QPoint centre = menu->actionGeometry(action).center();
    QTest::mouseMove(menu, centre);
    QPointer<QMenu> sub = action->menu();
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, centre);
    if (sub) {
      if (!QrxJourney::WaitFor([sub] { return sub && sub->isVisible(); }, 3000)) return false;
      menu = sub;
    }
  }
  return true;
}

// The items that end the program or take its picture away.
bool NotWalked(const QString& text) {
  return text.startsWith(QStringLiteral("終了")) || text.startsWith(QStringLiteral("閉じる")) ||
         text.startsWith(QStringLiteral("すべて閉じる")) || text.startsWith(QStringLiteral("削除"));
}

// Every item of every menu clicked in turn on a picture; each dialog that
// comes up (and each dialog that one's Escape brings) and each window is
// checked, noted by class and closed (Escape; a window that stays, its
// close box).
// The menus from the `first` of the menu bar to the one before `last`
// (their titles into `walked`).
std::map<QString, QString> EveryDialogOfQrxFits(int first, int last, QStringList* walked) {
  QrxJourney journey(280);
  const std::string png = journey.folder() + "/photo.png";
  EXPECT_TRUE(QrxJourney::WritePngWithPillow(png, 64, 48));
  journey.Start({png});
  CQRXMainFrame& frame = journey.frame();
  QMenuBar* bar = frame.menuBar();
  std::map<QString, QString> seen;
  QString now;
  std::set<QWidget*> checked;
  // A dialog a button of another opens is checked a level deep.
  std::function<void(QWidget*, int)> check = [&](QWidget* window, int depth) {
    if (!checked.insert(window).second) return;
    const QString what = now + QStringLiteral(" (") + ClassOf(window) + QStringLiteral(")");
    seen.emplace(ClassOf(window), now);
    const QString was = now;
    ExpectEveryPageOnTheScreen(window, what, depth > 0 ? std::function<void(QWidget*)>() : [&](QWidget* opened) {
      now = what + QStringLiteral(" > ...");
      check(opened, depth + 1);
      checked.erase(opened);
      now = was;
    });
  };
  // A modal dialog runs its own event loop: it is checked and closed from
  // a poll that runs within it.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || !dialog->isVisible() || !QTest::qWaitForWindowExposed(dialog, 1)) return;
    poll.stop();
    const QPointer<QWidget> alive(dialog);
    check(dialog, 0);
    checked.erase(dialog);
    if (alive && alive->isVisible()) Close(alive);
    poll.start(20);
  });
  poll.start(20);
  QList<QAction*> titles;
  for (QAction* title : bar->actions())
    if (title->menu() && title->isVisible()) titles << title;
  EXPECT_GT(titles.size(), first) << "the menu bar has fewer menus";
  for (QAction* title : titles.mid(first, last - first)) {
    const QString top = Plain(title->text());
    *walked << top;
    std::vector<ReadItem> items;
    {
      QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(title).center());
      EXPECT_TRUE(QrxJourney::WaitFor([title] { return title->menu()->isVisible(); }, 3000));
      ReadItems(title->menu(), {top}, &items);
      ClosePopups();
    }
    EXPECT_FALSE(items.empty()) << "no menu " << top.toStdString();
    for (const ReadItem& item : items) {
      if (!item.enabled || NotWalked(item.path.back())) continue;
      now = item.path.join(QStringLiteral(" > "));
      SCOPED_TRACE(now.toStdString());
      const std::set<QWidget*> before = OtherWindows(&frame);
      const std::size_t noted = seen.size();
      if (!Click(bar, item)) continue;  // greyed by an item before
      QrxJourney::WaitFor([&] { return seen.size() != noted || OtherWindows(&frame) != before; }, 700);
      ClosePopups();
      // Checking a window lets events run, in which a closed one may go.
      QList<QPointer<QWidget>> opened;
      for (QWidget* window : OtherWindows(&frame))
        if (!before.count(window) && !window->isModal()) opened << window;
      for (const QPointer<QWidget>& window : opened) {
        if (!window || !window->isVisible()) continue;
        check(window, 1);
        checked.erase(window);
        if (window) window->close();
      }
      QrxJourney::WaitFor([&] { return !QApplication::activeModalWidget() && OtherWindows(&frame) == before; }, 3000);
      if (!frame.isVisible()) {
        ADD_FAILURE() << "the main window closed";
        return seen;
      }
    }
  }
  return seen;
}

// Every dialog class a walk opens has a row that gives its menu, and every
// row that gives one of the walked menus is opened.
void ExpectTheRows(const std::map<QString, QString>& seen, const QStringList& walked) {
  for (const auto& [name, item] : seen) {
    // Qt's own dialogs (file, print, colour, message boxes) have no class of ours.
    if (name.startsWith(QLatin1Char('Q'))) continue;
    const journeys::DialogRow* row = nullptr;
    for (const journeys::DialogRow& r : kQrxDialogRows)
      if (name == QLatin1String(r.class_name)) row = &r;
    EXPECT_TRUE(row && row->menu) << name.toStdString() << ", opened by " << item.toStdString()
                                  << ", has no row that gives its menu in qrx_dialog_rows.h";
  }
  for (const journeys::DialogRow& row : kQrxDialogRows)
    if (row.menu && walked.contains(QString::fromUtf8(row.menu)))
      EXPECT_TRUE(seen.count(QString::fromLatin1(row.class_name)))
          << "the walk of " << row.menu << " no longer opens " << row.class_name;
}

TEST(QrxDialogFitJourneyTest, EveryDialogOfTheFirstThreeMenusFits) {
  QStringList walked;
  const auto seen = EveryDialogOfQrxFits(0, 3, &walked);
  ExpectTheRows(seen, walked);
}

TEST(QrxDialogFitJourneyTest, EveryDialogOfTheOtherMenusFits) {
  QStringList walked;
  const auto seen = EveryDialogOfQrxFits(3, 99, &walked);
  ExpectTheRows(seen, walked);
}

}  // namespace
}  // namespace dialog_fit
}  // namespace imageeditor
