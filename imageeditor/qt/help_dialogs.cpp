/*
 * Fills an about box and a tip dialog. The about box collects its lines once, in the constructor,
 * from the build, the memory report, the temporary folder's volume and the primary screen, so they
 * do not change while it is open. The tip dialog loads the whole tips file into a reader, starts
 * it at a position worked out from the profile and the file's time, and moves on with the next
 * button. Its destructor writes the position back, so the profile must outlive the dialog.
 */
#include "imageeditor/qt/help_dialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStorageInfo>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <ctime>
#include <fstream>
#include <sstream>

#include "imageeditor/about_info.h"
#include "imageeditor/qrx_startup.h"

using namespace imageeditor;

CAboutBoxDlg::CAboutBoxDlg(int screen_depth, QWidget* parent)
    : QDialog(parent), lines_(new QListWidget) {
  setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("QRX")));
  layout->addWidget(
      new QLabel(QString::fromStdString(QrxVersionLine())));
  auto* group = new QGroupBox(QStringLiteral("ｼｽﾃﾑ情報:"));
  auto* group_layout = new QVBoxLayout(group);
  group_layout->addWidget(lines_);
  layout->addWidget(group);
  auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok);
  connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(ok);

  lines_->addItem(QStringLiteral("QRX ﾋﾞﾙﾄﾞ情報"));
  // The macros give the time this source file was compiled, so a build that does not recompile it
  // keeps the older time.
  lines_->addItem(QStringLiteral(" ﾋﾞﾙﾄﾞ日時:\t\t") + QStringLiteral(__DATE__ " @ " __TIME__));
  lines_->addItem(QStringLiteral(" ﾋﾞﾙﾄﾞ ﾓｰﾄﾞ:\t\tﾘﾘｰｽ"));
  lines_->addItem(QStringLiteral("ﾒﾓﾘ/ﾄﾞﾗｲﾌﾞのｽﾃｰﾀｽ:"));
  QFile meminfo(QStringLiteral("/proc/meminfo"));
  // At most 64 KiB are read; where the report cannot be opened, AboutMemoryLines gets an empty
  // text.
  const QByteArray report =
      meminfo.open(QIODevice::ReadOnly) ? meminfo.read(1 << 16) : QByteArray();
  const QStorageInfo temp(QDir::tempPath());
  // Staying without a value keeps a volume that cannot be queried apart from one with 0 bytes
  // free.
  std::optional<std::uint64_t> free_bytes;
  if (temp.isValid() && temp.isReady())
    free_bytes = static_cast<std::uint64_t>(temp.bytesAvailable());
  // The view borrows the bytes of report, which therefore has to stay alive during the call.
  for (const std::string& line :
       AboutMemoryLines(std::string_view(report.constData(), report.size()), free_bytes))
    lines_->addItem(QString::fromStdString(line));
  lines_->addItem(QStringLiteral("ﾋﾞﾃﾞｵ ﾄﾞﾗｲﾊﾞ情報:"));
  QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen a depth of 24 is assumed, and the resolution line at the end is left out.
  const int depth = screen ? screen->depth() : 24;
  lines_->addItem(QStringLiteral(" Bits/Pixel\t\t%1").arg(depth));
  // The colour count stops at 24 bits: depth 16 gives 65536, while 24 and 32 both give 16777216.
  lines_->addItem(QStringLiteral(" ｶﾗｰ ﾊﾟﾚｯﾄ\t\t%1").arg(1ull << std::min(depth, 24)));
  // This depth comes from the caller and may differ from the screen's depth shown above.
  lines_->addItem(QStringLiteral(" DIB の出力値\t\t%1BPP").arg(screen_depth));
  lines_->addItem(QStringLiteral(" ﾊﾟﾚｯﾄのｻｲｽﾞ\t\tﾊﾟﾚｯﾄなし"));
  if (screen)
    lines_->addItem(QStringLiteral(" 解像度\t\t\t%1 x %2")
                        .arg(screen->size().width())
                        .arg(screen->size().height()));
}

namespace {

// The file's modification time as the C library's time text, without the
// trailing line end; empty when the file is missing.
std::string FileTimeText(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  if (!info.exists()) return {};
  const std::time_t when = info.lastModified().toSecsSinceEpoch();
  // ctime returns a buffer that its next call overwrites, so the text is copied at once.
  std::string text = std::ctime(&when);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

}  // namespace

CTipOfTheDayDlg::CTipOfTheDayDlg(platform::Profile& profile, const std::string& tips_path,
                                 QWidget* parent)
    : QDialog(parent),
      profile_(&profile),
      tip_(new QLabel),
      startup_(new QCheckBox(QStringLiteral("起動時にﾜﾝﾎﾟｲﾝﾄを表示(&S)"))),
      next_(new QPushButton(QStringLiteral("次を表示(&N)"))) {
  setWindowTitle(QStringLiteral("ﾜﾝﾎﾟｲﾝﾄ"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("便利な使い方...")));
  tip_->setWordWrap(true);
  // A label paints its Window colour only when it fills its own background, so the white palette
  // needs this setting.
  tip_->setAutoFillBackground(true);
  QPalette white = tip_->palette();
  white.setColor(QPalette::Window, Qt::white);
  tip_->setPalette(white);
  tip_->setMinimumSize(320, 100);
  layout->addWidget(tip_);
  layout->addWidget(startup_);
  auto* close = new QPushButton(QStringLiteral("閉じる(&C)"));
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(next_);
  row->addWidget(close);
  layout->addLayout(row);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(next_, &QPushButton::clicked, this, &CTipOfTheDayDlg::OnNextTip);
  // The stored flag is inverted: 0, or no entry at all, ticks the box and 1 clears it. The box is
  // set before the signal is connected, so loading the value does not write it back.
  startup_->setChecked(profile.GetInt("Tip", "StartUp", 0) == 0);
  connect(startup_, &QCheckBox::toggled, this,
          [this](bool on) { profile_->WriteInt("Tip", "StartUp", on ? 0 : 1); });

  // Binary mode keeps line ends untranslated, so the reader gets the file's bytes unchanged.
  std::ifstream file(tips_path, std::ios::binary);
  if (file) {
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const std::uint64_t position = TipStartPosition(profile, FileTimeText(tips_path));
    reader_ = std::make_unique<TipsReader>(bytes.str(), position);
  }
  // No file, or a file without a tip line: the message and no next button.
  if (!reader_ || !reader_->has_tips()) {
    tip_->setText(QString::fromUtf8(kTipsFileMissing));
    next_->setEnabled(false);
    return;
  }
  // The first tip takes the same path as a press of the button, so opening the dialog already
  // advances the reader.
  OnNextTip();
}

CTipOfTheDayDlg::~CTipOfTheDayDlg() {
  // Without tips the stored position is left as it was, so a missing file does not overwrite it.
  if (reader_ && reader_->has_tips())
    profile_->WriteInt("Tip", "FilePos", static_cast<int>(reader_->position()));
}

void CTipOfTheDayDlg::OnNextTip() {
  // There is no reader when the file could not be opened; this method is public and can be called
  // even though the button is disabled.
  if (!reader_) return;
  tip_->setText(QString::fromStdString(reader_->NextTip()).trimmed());
}

QString CTipOfTheDayDlg::tip_text() const { return tip_->text(); }
bool CTipOfTheDayDlg::show_at_startup() const { return startup_->isChecked(); }
