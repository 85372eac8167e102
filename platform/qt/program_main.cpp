#include "platform/qt/program_main.h"

#include <QtCore/QDateTime>
#include <QtCore/QAbstractProxyModel>
#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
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
#include "platform/atomic_file.h"
#include "platform/qt/qt_user_services.h"
#include "platform/qt/screen_fit.h"
#include "platform/qt/unattended_dialogs.h"
#include "platform/unattended_user_services.h"
#include "platform/wait_cursor.h"
#include "platform/qt/window_activation.h"

#ifndef ORV_VERSION
#define ORV_VERSION "0.0.0"
#endif

namespace platform {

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

namespace {
std::function<void()>& BeforeScreenshot() {
  static std::function<void()> prepare;
  return prepare;
}
}  // namespace

void SetBeforeScreenshot(std::function<void()> prepare) { BeforeScreenshot() = std::move(prepare); }

// The picture is made whole in memory and then written atomically: a write
// that fails part of the way (a full disk) leaves the picture of an earlier
// run as it was instead of a cut-off file.
bool SaveWidgetScreenshot(QWidget& widget, const std::string& png_path) {
  const QImage image = widget.grab().toImage();
  if (image.isNull()) return false;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG")) return false;
  return WriteFileAtomically(std::filesystem::path(png_path),
                             std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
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
  if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    KeepActivationAcrossDialogs(*application);
    KeepDialogsOnScreen(*application);
  }
  SetWaitCursorHandler([](bool on) {
    if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
  });
}

int RunProgram(int argc, char** argv, const ProgramInfo& info, const MainWindowFactory& factory) {
  // The command line is read before Qt starts, so --help and --version work
  // without a display.
  const CommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), info.name,
                                            info.description, ORV_VERSION, info.opens_files);
  std::fputs(line.output.c_str(), stdout);
  std::fputs(line.error.c_str(), stderr);
  if (line.exit_status >= 0) return line.exit_status;
  const ProgramArguments& arguments = line.arguments;
  // A screenshot needs no screen: without a display it renders offscreen.
  if (!arguments.screenshot.empty() && !std::getenv("QT_QPA_PLATFORM") &&
      !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (NoDisplayToShowOn(arguments.qt_options, [](const char* name) { return std::getenv(name); })) {
    std::fprintf(stderr, "%s: no display to show the window on (DISPLAY is not set; -platform offscreen runs without one)\n",
                 info.name.c_str());
    return 1;
  }

  // Qt sees only its own options: it takes them off the line it is given,
  // and none of them is taken for a file.
  std::vector<std::string> qt_words{argc > 0 ? argv[0] : info.name};
  qt_words.insert(qt_words.end(), arguments.qt_options.begin(), arguments.qt_options.end());
  std::vector<char*> qt_argv;
  for (std::string& word : qt_words) qt_argv.push_back(word.data());
  int qt_argc = static_cast<int>(qt_argv.size());
  qt_argv.push_back(nullptr);
  QApplication application(qt_argc, qt_argv.data());
  PrepareApplication(info);

  // A run without a person writes its messages to standard error and
  // answers them and every modal dialog with the default button.
  const bool unattended = !arguments.screenshot.empty();
  QtUserServices services(info.title);
  // Each file's messages name it: the program sets the subject while it
  // opens one of several.
  UnattendedUserServices unattended_services(
      info.name,
      arguments.files.size() == 1 ? std::filesystem::path(arguments.files.front()).filename().string()
                                  : std::string());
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
    if (BeforeScreenshot()) BeforeScreenshot()();
    if (!SaveWidgetScreenshot(*window, arguments.screenshot))
      unattended_services.ReportError("cannot write " + arguments.screenshot);
    QApplication::closeAllWindows();
    QApplication::exit(0);
  });
  application.exec();
  return unattended_services.error_reported() ? 1 : 0;
}

}  // namespace platform
