#include "platform/qt/program_main.h"

#include <QtCore/QDateTime>
#include <QtCore/QAbstractProxyModel>
#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QTimer>
#include <QtCore/QTranslator>
#include <QtCore/QVariant>
#include <QtGui/QFileSystemModel>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QWidget>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "desktop/qt/program_icons.h"
#include "platform/qt/qt_user_services.h"
#include "platform/qt/unattended_dialogs.h"
#include "platform/unattended_user_services.h"
#include "platform/wait_cursor.h"
#include "platform/qt/window_activation.h"

#ifndef ORV_VERSION
#define ORV_VERSION "0.0.0"
#endif

namespace platform {
namespace {

void PrintUsage(const ProgramInfo& info) {
  std::printf(
      "Usage: %s [options] [file]\n"
      "%s\n\n"
      "Options:\n"
      "  --help                 show this help and exit\n"
      "  --version              show the version and exit\n"
      "  --screenshot FILE.png  start, write a picture of the main window, exit\n",
      info.name.c_str(), info.description.c_str());
}

}  // namespace

const std::vector<WindowsFontSubstitute>& WindowsFontSubstitutes() {
  static const std::vector<WindowsFontSubstitute> table = [] {
    const QStringList mincho = {"Noto Serif CJK JP", "IPAMincho", "IPAPMincho"};
    const QStringList gothic = {"Noto Sans CJK JP", "IPAGothic", "IPAPGothic"};
    const QStringList mono = {"Noto Sans Mono CJK JP", "IPAGothic"};
    std::vector<WindowsFontSubstitute> made;
    for (const char* face : {"ＭＳ 明朝", "ＭＳ Ｐ明朝", "MS Mincho", "MS PMincho", "HG明朝B",
                             "HG明朝E"})
      made.push_back({QString::fromUtf8(face), mincho});
    for (const char* face : {"ＭＳ Ｐゴシック", "MS PGothic", "MS UI Gothic", "メイリオ",
                             "Meiryo", "Meiryo UI", "HGゴシックM", "HGゴシックE"})
      made.push_back({QString::fromUtf8(face), gothic});
    for (const char* face : {"ＭＳ ゴシック", "MS Gothic"})
      made.push_back({QString::fromUtf8(face), mono});
    // The metric-compatible faces keep line breaks and fitted widths of
    // drawings made with these faces.
    made.push_back({"Arial", {"Liberation Sans"}});
    made.push_back({"Times New Roman", {"Liberation Serif"}});
    made.push_back({"Courier New", {"Liberation Mono"}});
    return made;
  }();
  return table;
}

void InstallFontSubstitutes() {
  for (const WindowsFontSubstitute& substitute : WindowsFontSubstitutes())
    QFont::insertSubstitutions(substitute.face, substitute.substitutes);
}

QString FontFamilyFor(const QString& face) {
  static const bool installed = [] {
    InstallFontSubstitutes();
    return true;
  }();
  (void)installed;
  if (face.isEmpty()) return QString();
  // A vertical "@" face is drawn with its horizontal family.
  if (face.startsWith(QLatin1Char('@')) && face.size() > 1) return FontFamilyFor(face.mid(1));
  const QStringList families = QFontDatabase::families();
  if (families.contains(face, Qt::CaseInsensitive)) return face;
  for (const QString& substitute : QFont::substitutes(face))
    if (families.contains(substitute, Qt::CaseInsensitive)) return substitute;
  for (const char* gothic : {"Noto Sans CJK JP", "IPAGothic", "IPAPGothic", "Noto Sans Mono CJK JP"})
    if (families.contains(QString::fromLatin1(gothic), Qt::CaseInsensitive))
      return QString::fromLatin1(gothic);
  return face;
}

bool InstallQtTranslations() {
  static QTranslator* installed = nullptr;
  if (installed) return true;
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_ja"), folder) ||
      !QCoreApplication::installTranslator(translator.get())) {
    std::fprintf(stderr, "%s: no Japanese for Qt's own dialogs (qtbase_ja.qm not found in %s)\n",
                 qPrintable(QCoreApplication::applicationName()), qPrintable(folder));
    return false;
  }
  installed = translator.release();
  return true;
}

namespace {

// The date column of a file dialog's detail view, written in Japanese
// from the files' own dates (the dialog's model writes them by the
// system's locale).
class JapaneseDateDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    QModelIndex at = index;
    const QAbstractItemModel* model = index.model();
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(model)) {
      at = proxy->mapToSource(at);
      model = proxy->sourceModel();
    }
    const auto* files = qobject_cast<const QFileSystemModel*>(model);
    if (!files) return;
    const QDateTime when = files->lastModified(at);
    if (when.isValid()) option->text = QLocale(QLocale::Japanese, QLocale::Japan).toString(when, QLocale::ShortFormat);
  }
};

// Gives the detail view of every file dialog the column above as the
// dialog first shows; the dialog's model and views stay as they are.
class FileDateWatcher : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<QFileDialog*>(watched)) {
      // Qt's own dialog (not the platform's) has the view.
      auto* details = watched->findChild<QTreeView*>(QStringLiteral("treeView"));
      constexpr int kDateColumn = 3;  // the file system model's modification date
      if (details && !dynamic_cast<JapaneseDateDelegate*>(details->itemDelegateForColumn(kDateColumn)))
        details->setItemDelegateForColumn(kDateColumn, new JapaneseDateDelegate(details));
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void InstallJapaneseFileDates() {
  static FileDateWatcher* installed = nullptr;
  if (installed || !QCoreApplication::instance()) return;
  installed = new FileDateWatcher(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(installed);
}

bool SaveWidgetScreenshot(QWidget& widget, const std::string& png_path) {
  const QImage image = widget.grab().toImage();
  return !image.isNull() && image.save(QString::fromStdString(png_path), "PNG");
}

void PrepareApplication(const ProgramInfo& info) {
  // A file past the process's size limit (ulimit -f) would end the program
  // with SIGXFSZ, and every unsaved drawing with it; ignored, the write
  // fails with EFBIG and the save reports it as it reports a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication::setApplicationName(QString::fromStdString(info.name));
  QApplication::setApplicationDisplayName(QString::fromStdString(info.title));
  QApplication::setApplicationVersion(ORV_VERSION);
  InstallFontSubstitutes();
  InstallQtTranslations();
  InstallJapaneseFileDates();
  desktop::InstallProgramIcon(info.name);
  if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
    KeepActivationAcrossDialogs(*application);
  SetWaitCursorHandler([](bool on) {
    if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
  });
}

int RunProgram(int argc, char** argv, const ProgramInfo& info, const MainWindowFactory& factory) {
  // The command line is read before Qt starts, so --help and --version work
  // without a display.
  ProgramArguments arguments;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
      PrintUsage(info);
      return 0;
    }
    if (std::strcmp(arg, "--version") == 0) {
      std::printf("%s %s\n", info.name.c_str(), ORV_VERSION);
      return 0;
    }
    if (std::strcmp(arg, "--screenshot") == 0) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s: --screenshot needs a file name\n", info.name.c_str());
        return 2;
      }
      arguments.screenshot = argv[++i];
      continue;
    }
    if (arg[0] == '-' && arg[1] == '-') {
      std::fprintf(stderr, "%s: unknown option %s (see --help)\n", info.name.c_str(), arg);
      return 2;
    }
    if (!arguments.file_to_open.empty()) {
      std::fprintf(stderr, "%s: only one file can be given\n", info.name.c_str());
      return 2;
    }
    arguments.file_to_open = arg;
  }
  // A screenshot needs no screen: without a display it renders offscreen.
  if (!arguments.screenshot.empty() && !std::getenv("QT_QPA_PLATFORM") &&
      !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

  QApplication application(argc, argv);
  PrepareApplication(info);

  // A run without a person writes its messages to standard error and
  // answers them and every modal dialog with the default button.
  const bool unattended = !arguments.screenshot.empty();
  QtUserServices services(info.title);
  UnattendedUserServices unattended_services(
      info.name, std::filesystem::path(arguments.file_to_open).filename().string());
  ScopedUserServices installed(unattended ? static_cast<UserServiceSink*>(&unattended_services)
                                          : &services);
  std::unique_ptr<UnattendedDialogs> answer_dialogs;
  if (unattended) answer_dialogs = std::make_unique<UnattendedDialogs>(&unattended_services);

  std::unique_ptr<QWidget> window = factory(arguments);
  if (!window) return 1;
  if (!window->property(kStartHiddenProperty).toBool()) window->show();

  if (!unattended) return application.exec();

  QTimer::singleShot(0, [&] {
    QApplication::processEvents();
    if (!SaveWidgetScreenshot(*window, arguments.screenshot))
      unattended_services.ReportError("cannot write " + arguments.screenshot);
    QApplication::closeAllWindows();
    QApplication::exit(0);
  });
  application.exec();
  return unattended_services.error_reported() ? 1 : 0;
}

}  // namespace platform
