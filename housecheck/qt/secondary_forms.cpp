/*
 * Creates the secondary windows and keeps at most one open window per FormId. SecondaryForms::Show
 * calls CreateForm, which makes the bare window, fills a content widget through the Build function
 * for the id and puts it into a scroll area that fits the screen. Text blocks are measured and
 * fixed in size while they are built, so the font must be in place before the content. A closed
 * window deletes itself; the QPointer slots then turn null, and Show makes a new window the next
 * time.
 */
#include "housecheck/qt/secondary_forms.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <initializer_list>

#include "housecheck/qt/pictures.h"
#include "housecheck/qt/system_info.h"
#include "platform/qt/screen_fit.h"

namespace housecheck {
namespace {

struct FormInfo {
  const char* object_name;
  // UTF-8, or null when NewForm has to take the title from the band of the verdict.
  const char* title;
};

// Indexed by the numeric value of FormId, so the rows must stay in the order of that enum; a row
// moved on its own would give a window the name and title of another form.
constexpr FormInfo kForms[kFormCount] = {
    {"Dialog", "チェックポイント１・地盤と基礎"},
    {"Dialog1", "チェックポイント２・建物の形"},
    {"Dialog2", "チェックポイント３・壁の配置"},
    {"Dialog3", "チェックポイント４・すじかい"},
    {"Dialog4", "チェックポイント５・壁の割合"},
    {"Dialog5", "チェックポイント６・建物の傷み具合"},
    {"Dialog6", "使用上の注意"},
    {"Dialog7", nullptr},  // the verdict forms take the title of their band
    {"Dialog8", nullptr},
    {"Dialog9", nullptr},
    {"Dialog10", nullptr},
    {"frmAbout", "ﾊﾞｰｼﾞｮﾝ情報"},
};

// Passes the length along because a string_view need not end in a zero byte.
QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The reverse of VerdictForm. Ids of other forms also come out as kVeryDangerous, so it is to be
// asked about verdict forms only, as NewForm does for rows without a title.
Verdict VerdictOfForm(FormId id) {
  switch (id) {
    case FormId::kVerdictSafe: return Verdict::kSafe;
    case FormId::kVerdictUneasy: return Verdict::kUneasy;
    case FormId::kVerdictDangerous: return Verdict::kDangerous;
    default: return Verdict::kVeryDangerous;
  }
}

// A parentless, fixed-size dialog window with a title and a close box only.
// Escape closes a form, as it closes any dialog: a key that none of the
// form's controls takes comes to the form itself.
class EscapeCloses : public QObject {
 public:
  // Owned by the form it watches, so it is deleted together with it.
  explicit EscapeCloses(QWidget* form) : QObject(form), form_(form) {}

  // Qt passes a key press that the focused child ignores up to its parent, which is how it reaches
  // the form. Returning false lets an event go on as usual; true ends the handling of the key.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != form_ || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
    form_->close();
    return true;
  }

 private:
  QWidget* form_;
};

QWidget* NewForm(FormId id) {
  const FormInfo& info = kForms[static_cast<int>(id)];
  // CustomizeWindowHint switches off the default decorations, so the title bar and the close
  // button have to be asked for by name.
  auto* form = new QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowCloseButtonHint |
                                        Qt::MSWindowsFixedSizeDialogHint);
  form->setObjectName(QString::fromLatin1(info.object_name));
  form->setWindowTitle(info.title ? QString::fromUtf8(info.title)
                                  : Utf8(BandOf(VerdictOfForm(id)).title));
  // Deletes the form some time after close(), from the event loop, so code that runs during the
  // close can still use it. SecondaryForms depends on this to free closed forms.
  form->setAttribute(Qt::WA_DeleteOnClose);
  // Child widgets inherit this font and Wrapped measures with it, so it has to be set before the
  // content is built.
  form->setFont(FormFont());
  form->installEventFilter(new EscapeCloses(form));
  return form;
}

QVBoxLayout* FixedLayout(QWidget* form) {
  auto* layout = new QVBoxLayout(form);
  // Holds the content widget at its size hint, so the builders set no overall size themselves.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->setContentsMargins(14, 14, 14, 14);
  layout->setSpacing(10);
  return layout;
}

// A label wrapped to at most `width`, sized so that none of its lines is cut
// off. The block is narrowed as far as it keeps its number of lines, so that
// the last line is not left with a character or two.
QLabel* Wrapped(QWidget* form, const QString& text, int width) {
  auto* label = new QLabel(text, form);
  label->setWordWrap(true);
  // The height at full width is the target, as it stands for the number of lines to keep.
  const int height = label->heightForWidth(width);
  int low = width / 2;
  int high = width;
  // Binary search for the smallest width, from width / 2 up, that needs no more than `height`. The
  // text fits at `high` throughout, and a narrower label does not need fewer lines. For a width of
  // 320 the first try is 240: if the text fits, the search goes on in 160 to 240, otherwise in 241
  // to 320.
  while (low < high) {
    const int middle = (low + high) / 2;
    if (label->heightForWidth(middle) <= height)
      high = middle;
    else
      low = middle + 1;
  }
  // The size is final, so a larger font must be in force before the call; BuildVerdict sets it on
  // the parent widget for that reason.
  label->setFixedSize(high, height);
  return label;
}

QLayout* Captioned(QWidget* form, PictureKind kind, const QString& caption,
                   QSize size = QSize(160, 120)) {
  // Has no parent yet: the caller must add it to another layout. The widgets in it already belong
  // to `form`.
  auto* column = new QVBoxLayout;
  column->setSpacing(4);
  column->addWidget(new Picture(kind, size, form), 0, Qt::AlignHCenter);
  if (!caption.isEmpty()) {
    // A caption may be wider than its picture, up to a limit, rather than
    // break in the middle of a word.
    const int text_width = QFontMetrics(form->font()).horizontalAdvance(caption) + 6;
    // std::clamp needs size.width() to be at most 270. Beside a picture of 160 a measured 106 is
    // raised to 160, 216 stays, and 406 is cut to 270, where the caption wraps. Wrapped may narrow
    // the result again.
    QLabel* label = Wrapped(form, caption, std::clamp(text_width, size.width(), 270));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->addWidget(label, 0, Qt::AlignHCenter);
  }
  // Takes up spare height at the bottom, so the pictures of a row stay level when their captions
  // differ in number of lines.
  column->addStretch();
  return column;
}

QHBoxLayout* PictureRow(QWidget* form,
                        std::initializer_list<std::pair<PictureKind, const char*>> pictures) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(18);
  for (const auto& [kind, caption] : pictures)
    row->addLayout(Captioned(form, kind, caption ? QString::fromUtf8(caption) : QString()));
  return row;
}

QFrame* Rule(QWidget* form) {
  auto* line = new QFrame(form);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

// The width of a form's text: that of its picture row.
int RowWidth(QLayout* row) { return row->sizeHint().width(); }

void BuildHelpGround(QWidget* form) {
  QVBoxLayout* layout = FixedLayout(form);
  QLayout* pictures =
      PictureRow(form, {{PictureKind::kFoundationReinforced, "鉄筋が入ったコンクリート基礎"},
                        {PictureKind::kFoundationPlain, "鉄筋がないコンクリート基礎"},
                        {PictureKind::kFoundationCracked, "ひび割れのあるコンクリート基礎"},
                        {PictureKind::kFoundationOther, "その他の基礎"}});
  layout->addLayout(pictures);
  layout->addWidget(Rule(form));
  // Known only once the row is filled, as it sums columns and gaps: four pictures with captions no
  // wider than 160 give 4 * 160 + 3 * 18 = 694.
  const int width = RowWidth(pictures);
  QLabel* heading = new QLabel(QStringLiteral("悪い地盤とは"), form);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  layout->addWidget(heading);
  layout->addWidget(Wrapped(
      form,
      QStringLiteral("地元の湾を埋め立てた土地、盛土をして造成した土地、大きな川の周辺の土地、"
                     "傾斜地（がけや斜面を造成した土地）、田んぼや沼地を埋めて造成した土地など、"
                     "地震のときに揺れやすく、地盤が沈んだりすべったりしやすい土地をいいます。"),
      width));
  layout->addWidget(Wrapped(
      form, QStringLiteral("基礎に鉄筋が入っているかわからないときは、鉄筋が無いものとしてください。"),
      width));
}

void BuildHelpShape(QWidget* form) {
  QVBoxLayout* layout = FixedLayout(form);
  struct Row {
    PictureKind before;
    PictureKind after;
    const char* text;
  };
  const Row rows[] = {
      {PictureKind::kPlanBefore, PictureKind::kPlanExtendedSideways,
       "横に増築した場合は”上から見て凸凹している”とします。"},
      {PictureKind::kElevationBefore, PictureKind::kElevationExtendedUpwards,
       "上に（２階部分を増築した場合は”横から見て凸凹がある”とします。"},
  };
  bool first = true;
  for (const Row& row : rows) {
    if (!first) layout->addWidget(Rule(form));
    first = false;
    auto* line = new QHBoxLayout;
    line->setSpacing(12);
    auto* label = new QLabel(QStringLiteral("増築した場合"), form);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    line->addWidget(label);
    line->addWidget(new Picture(row.before, QSize(160, 120), form));
    auto* arrow = new QLabel(QStringLiteral("→"), form);
    QFont big = arrow->font();
    // Doubles the 10 points of the form font to 20. pointSize() would be -1 for a font sized in
    // pixels.
    big.setPointSize(big.pointSize() * 2);
    arrow->setFont(big);
    line->addWidget(arrow);
    line->addWidget(new Picture(row.after, QSize(160, 120), form));
    layout->addLayout(line);
    layout->addWidget(Wrapped(form, QString::fromUtf8(row.text), 460));
  }
}

void BuildHelpWallLayout(QWidget* form) {
  QVBoxLayout* layout = FixedLayout(form);
  QLayout* pictures = PictureRow(
      form, {{PictureKind::kWallsAtCorners, "外壁の４すみに壁がある"},
             {PictureKind::kWallsUnbalanced, "外壁が少ない面があり（バランスが悪い）"},
             {PictureKind::kWallsMissingSide, "外壁に壁の全くない面がある"}});
  // The texts above the pictures need this width too, so the row is built first and added to the
  // layout after them.
  const int width = RowWidth(pictures);
  layout->addWidget(Wrapped(
      form,
      QStringLiteral("建物の外壁（外周りの壁）を見て、北側にあるかべの長さと、南側にある壁の長さを"
                     "比べてみてください。"),
      width));
  layout->addWidget(Wrapped(form, QStringLiteral("（東側と西側も比べてみてください）"), width));
  layout->addLayout(pictures);
  QLabel* note = Wrapped(form, QStringLiteral("※・特に”４すみの壁”が重要です。"), width);
  note->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
  layout->addWidget(note);
}

void BuildHelpBraces(QWidget* form) {
  QVBoxLayout* layout = FixedLayout(form);
  layout->addWidget(new Picture(PictureKind::kBraceFrame, QSize(280, 210), form), 0,
                    Qt::AlignHCenter);
  const int width = 420;
  layout->addWidget(Wrapped(
      form,
      QStringLiteral("工事中に確認したとか、建物のどこかにすじかいがあれば、”すじかいあり”とします。"),
      width));
  layout->addWidget(
      Wrapped(form, QStringLiteral("※・すじかいは、屋根裏や床下から確認できます。"), width));
}

void BuildHelpWallAmount(QWidget* form) {
  QVBoxLayout* layout = FixedLayout(form);
  QLayout* pictures = PictureRow(form, {{PictureKind::kWallsMany, "壁が多い"},
                                        {PictureKind::kWallsSomewhatMany, "壁がやや多い"},
                                        {PictureKind::kWallsFew, "壁が少ない"},
                                        {PictureKind::kTatamiRooms, "ふすまで仕切った和室"}});
  layout->addLayout(pictures);
  layout->addWidget(Wrapped(
      form,
      QStringLiteral("ふすまだけで仕切られた、和室の２間つづき以上の広間などがあると、"
                     "かべは少なくなります。"),
      RowWidth(pictures)));
}

void BuildHelpDamage(QWidget* form) {
  QVBoxLayout* layout = FixedLayout(form);
  QLayout* pictures = PictureRow(form, {{PictureKind::kDecayedSill, "土台・柱の根元の腐れ"},
                                        {PictureKind::kTermites, "シロアリの食害"}});
  layout->addLayout(pictures);
  layout->addWidget(Wrapped(
      form, QStringLiteral("土台や柱の下部など、地面に近い木材の部分を調べてください。"),
      RowWidth(pictures)));
}

void BuildUsageNotes(QWidget* form) {
  QVBoxLayout* layout = FixedLayout(form);
  const std::pair<PictureKind, const char*> notes[] = {
      {PictureKind::kCalendar1981,
       "目的の建物が昭和５６年６月１日以降建てられた場合は、耐震性の高い基準で設計されていると"
       "思います。"},
      {PictureKind::kOtherStructures,
       "目的の建物が（プレハブ・ツーバイフォー・鉄骨造・鉄筋コンクリート造など）の場合は"
       "この方式では算定できません。"},
      {PictureKind::kConsultExpert,
       "上記２種建築物は建物の設計者や信頼できる建築業者に相談すると良いと思います。"},
  };
  bool first = true;
  for (const auto& [kind, text] : notes) {
    if (!first) layout->addWidget(Rule(form));
    first = false;
    auto* row = new QHBoxLayout;
    row->setSpacing(14);
    row->addWidget(new Picture(kind, QSize(128, 96), form));
    QLabel* label = Wrapped(form, QString::fromUtf8(text), 320);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(label, 0, Qt::AlignVCenter);
    // The labels differ in width after Wrapped; the stretch takes the rest, so the texts keep the
    // same distance from their pictures.
    row->addStretch();
    layout->addLayout(row);
  }
}

void BuildVerdict(QWidget* form, Verdict verdict) {
  // These tables are indexed by the numeric value of Verdict, with very dangerous at 0 and safe at
  // 3, so their order and that of the enum must change together.
  static constexpr PictureKind kGauges[] = {PictureKind::kGaugeVeryDangerous,
                                            PictureKind::kGaugeDangerous,
                                            PictureKind::kGaugeUneasy, PictureKind::kGaugeSafe};
  static constexpr PictureKind kSigns[] = {PictureKind::kSignVeryDangerous,
                                           PictureKind::kSignDangerous, PictureKind::kSignUneasy,
                                           PictureKind::kSignSafe};
  static constexpr const char* kColors[] = {"rgb(200, 0, 0)", "rgb(210, 100, 0)",
                                            "rgb(150, 120, 0)", "rgb(0, 130, 40)"};
  const int band = static_cast<int>(verdict);
  QVBoxLayout* layout = FixedLayout(form);
  auto* row = new QHBoxLayout;
  row->setSpacing(24);
  row->addWidget(new Picture(PictureKind::kHouse, QSize(160, 120), form));
  row->addWidget(new Picture(kGauges[band], QSize(160, 120), form));
  row->addWidget(new Picture(kSigns[band], QSize(160, 120), form));
  layout->addLayout(row);
  auto* heading = new QLabel(Utf8(BandOf(verdict).title), form);
  QFont big = heading->font();
  big.setPointSize(big.pointSize() + 6);
  big.setBold(true);
  heading->setFont(big);
  heading->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(kColors[band])));
  heading->setAlignment(Qt::AlignCenter);
  layout->addWidget(heading);
  // A widget of its own for the message, so that the larger font, 12 points instead of 10, is
  // inherited before Wrapped measures the text.
  auto* text = new QWidget(form);
  QFont larger = text->font();
  larger.setPointSize(larger.pointSize() + 2);
  text->setFont(larger);
  auto* text_layout = new QVBoxLayout(text);
  text_layout->setContentsMargins(0, 0, 0, 0);
  // Three pictures and the two gaps between them, 528 pixels: the width of the row above.
  QLabel* message = Wrapped(text, Utf8(BandOf(verdict).message), 3 * 160 + 2 * 24);
  message->setObjectName(QStringLiteral("message"));
  text_layout->addWidget(message, 0, Qt::AlignHCenter);
  layout->addWidget(text);
}

void BuildAbout(QWidget* form) {
  QVBoxLayout* layout = FixedLayout(form);
  auto* top = new QHBoxLayout;
  top->setSpacing(14);
  top->addWidget(new Picture(PictureKind::kHouse, QSize(96, 72), form), 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  auto* title = new QLabel(QStringLiteral("我が家の簡易耐震診断"), form);
  QFont big = title->font();
  big.setPointSize(big.pointSize() + 5);
  big.setBold(true);
  title->setFont(big);
  texts->addWidget(title);
  texts->addWidget(new QLabel(QStringLiteral("バージョン 1.25"), form));
  texts->addWidget(Wrapped(
      form,
      QStringLiteral("在来木造２階建て以下の住宅について、６つの項目に答えるだけで耐震性の"
                     "おおよその目安がわかる簡易診断です。結果は目安です。詳しくは専門家による"
                     "耐震診断を受けてください。"),
      300));
  top->addLayout(texts);
  layout->addLayout(top);
  layout->addWidget(Rule(form));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(QStringLiteral("OK"), form);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setDefault(true);
  ok->setMinimumWidth(110);
  auto* info = new QPushButton(QStringLiteral("ｼｽﾃﾑ情報(&S)..."), form);
  info->setObjectName(QStringLiteral("cmdSysInfo"));
  info->setMinimumWidth(110);
  // `form` is the content widget here, and closing it would only hide the content; window() finds
  // the top-level form at the time of the click. As the context object, `form` also ends the
  // connection when it is deleted.
  QObject::connect(ok, &QPushButton::clicked, form, [form] { form->window()->close(); });
  QObject::connect(info, &QPushButton::clicked, form, [] { StartSystemInformation(); });
  buttons->addWidget(ok);
  buttons->addWidget(info);
  layout->addLayout(buttons);
}

void BuildContent(QWidget* form, FormId id) {
  switch (id) {
    case FormId::kHelpGround: BuildHelpGround(form); break;
    case FormId::kHelpShape: BuildHelpShape(form); break;
    case FormId::kHelpWallLayout: BuildHelpWallLayout(form); break;
    case FormId::kHelpBraces: BuildHelpBraces(form); break;
    case FormId::kHelpWallAmount: BuildHelpWallAmount(form); break;
    case FormId::kHelpDamage: BuildHelpDamage(form); break;
    case FormId::kUsageNotes: BuildUsageNotes(form); break;
    case FormId::kVerdictSafe:
    case FormId::kVerdictUneasy:
    case FormId::kVerdictDangerous:
    case FormId::kVerdictVeryDangerous: BuildVerdict(form, VerdictOfForm(id)); break;
    case FormId::kAbout: BuildAbout(form); break;
  }
}

// A form is as large as its content while the screen has room for it, and
// scrolls beyond: on a small screen (or a large one scaled up) the help
// forms, four pictures wide, would stand off its edge with their texts and
// close box, and a fixed-size window cannot be made smaller.
QWidget* InFittingArea(QWidget* form, QWidget* content) {
  // Sizes the window to the scroll area. The margins are zero because FixedLayout already gives
  // the content its own.
  auto* layout = new QVBoxLayout(form);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->setContentsMargins(0, 0, 0, 0);
  // The room is passed as a function, so it can be worked out when it is needed and not just once
  // at creation. The captured pointer stays valid because the area is a child of the form.
  auto* area = new platform::FittingScrollArea(
      content, [form] { return platform::RoomForWindow(form); }, form);
  // The area keeps the focus only on a form without a control of its own,
  // where it is what the arrow keys scroll; on the version form it would be
  // a third tab stop beside the two buttons that shows nothing.
  const QList<QWidget*> controls = content->findChildren<QWidget*>();
  // Searches the finished content, so BuildContent has to run first. Labels and pictures take no
  // tab focus, while the buttons of the version form do.
  if (std::any_of(controls.begin(), controls.end(),
                  [](const QWidget* control) { return control->focusPolicy() & Qt::TabFocus; }))
    area->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(area);
  return form;
}

}  // namespace

// Relies on the help forms coming first in FormId, in the order of the question groups: group 3
// gives the fourth row of kForms, the one on braces. `group` must lie between 0 and 5.
FormId HelpFormOfGroup(int group) { return static_cast<FormId>(group); }

FormId VerdictForm(Verdict verdict) {
  switch (verdict) {
    case Verdict::kSafe: return FormId::kVerdictSafe;
    case Verdict::kUneasy: return FormId::kVerdictUneasy;
    case Verdict::kDangerous: return FormId::kVerdictDangerous;
    // Falls out to the return below, so there is a result on each path and the switch needs no
    // default.
    case Verdict::kVeryDangerous: break;
  }
  return FormId::kVerdictVeryDangerous;
}

QFont FormFont() {
  QFont font;
  // Tried in this order; the style hint guides the choice of a substitute when none of them is
  // installed.
  font.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic"),
                    QStringLiteral("IPAGothic")});
  font.setStyleHint(QFont::SansSerif);
  // In points, because the builders enlarge their headings by calculating with pointSize().
  font.setPointSize(10);
  return font;
}

// Returns the window still hidden; it frees itself only once it has been shown and closed.
QWidget* CreateForm(FormId id) {
  QWidget* form = NewForm(id);
  // Built inside the form, so that its texts are measured in the form's font.
  auto* content = new QWidget(form);
  BuildContent(content, id);
  return InFittingArea(form, content);
}

SecondaryForms::~SecondaryForms() {
  // Deletes at once, which also covers forms that are closed and still wait for their deferred
  // deletion. A slot whose form is gone holds null, which delete accepts. This has to happen while
  // the QApplication exists, as widgets must not outlive it.
  for (QPointer<QWidget>& form : forms_) delete form.data();
}

QWidget* SecondaryForms::Show(FormId id) {
  QPointer<QWidget>& slot = forms_[static_cast<int>(id)];
  // A closed form is hidden and waits for its deferred deletion; it must not
  // be shown again, so a new one takes its place.
  if (!slot || !slot->isVisible()) slot = CreateForm(id);
  // A minimized form still counts as visible and is therefore reused; clearing this one flag
  // restores it and keeps the others, such as maximized.
  slot->setWindowState(slot->windowState() & ~Qt::WindowMinimized);
  slot->show();
  // For a form that is already open show() changes nothing, and without these calls it could stay
  // hidden behind another window.
  slot->raise();
  slot->activateWindow();
  return slot;
}

QWidget* SecondaryForms::Find(FormId id) const {
  const QPointer<QWidget>& slot = forms_[static_cast<int>(id)];
  // Treats a closed form as absent, although its object may live on until the event loop deletes
  // it.
  return slot && slot->isVisible() ? slot.data() : nullptr;
}

void SecondaryForms::CloseAll() {
  // Deletion is deferred, so the slots stay set during the loop and turn null later.
  for (QPointer<QWidget>& form : forms_)
    if (form) form->close();
}

}  // namespace housecheck
