/*
 * Builds the light and material wizards as QWizard windows over a model object that holds the
 * values and decides whether a next page follows. Pages write the user's input into the model and
 * have a refresh function that fills their controls back from it, so text fields, sliders and
 * swatches agree. FollowPages turns the model's page along with the window's and refreshes the
 * page that appears. The closing signals call Finish() or, for materials, Cancel(). The Run
 * functions show a window modally; model and preview are held by reference and have to outlive it.
 */
#include "render/library/qt/table_wizards.h"

#include <QtCore/QPointer>
#include <QtCore/QSignalBlocker>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QVBoxLayout>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/library/record_lists.h"
#include "render/lights/qt/light_editor_widgets.h"
#include "render/preview/qt/preview_painting.h"
#include "render/preview/qt/image_preview_widget.h"
#include "ui/qt/small_controls.h"

namespace render::library {
namespace {

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// A page whose Next goes where the model says.
class ModelPage : public QWizardPage {
 public:
  explicit ModelPage(std::function<bool()> has_next) : has_next_(std::move(has_next)) {}
  // Asks has_next_ on every call, since the answer can change with the input. -1 is Qt's mark for
  // no next page, which makes this page the last one, with Finish in place of Next. Otherwise
  // QWizardPage::nextId() gives the page with the next higher id.
  int nextId() const override { return has_next_() ? QWizardPage::nextId() : -1; }
  // The page's controls filled again from the model.
  std::function<void()> refresh;

 private:
  std::function<bool()> has_next_;
};

QLabel* Heading(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  label->setWordWrap(true);
  return label;
}

QSlider* Slider(int maximum, QWidget* parent) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setRange(0, maximum);
  slider->setTickInterval(maximum == 255 ? 16 : 10);
  // One page step is 16 on a 0 to 255 slider and 10 on a 0 to 100 one, so about 16 or 10 steps
  // cross the range.
  slider->setPageStep(maximum == 255 ? 16 : 10);
  return slider;
}

void SetText(QLineEdit* edit, const std::string& text) {
  const QSignalBlocker block(edit);
  // setText() moves the cursor to the end. When the model has kept the text just as the user typed
  // it, skipping the equal case leaves the cursor in the middle of the field where it was.
  if (edit->text().toStdString() != text) edit->setText(Q(text));
}

void SetValue(QSlider* slider, int value) {
  // setValue() would emit valueChanged, and the page's handler would take a value that came from
  // the model for a move by the user and send it back, for example while a number is being typed.
  const QSignalBlocker block(slider);
  slider->setValue(value);
}

// The wizard's page turns drive the model; `pages[i]` refreshes page i.
void FollowPages(QWizard& wizard, std::vector<ModelPage*> pages, int start, std::function<void(bool forward)> turn) {
  // Shared through a pointer because the slot is a const lambda that has to remember the page
  // between calls.
  auto last = std::make_shared<int>(start);
  QObject::connect(&wizard, &QWizard::currentIdChanged, &wizard, [last, pages, turn](int id) {
    // -1 means that no page is current and would index outside pages.
    if (id < 0) return;
    // Ids rise in page order, so a larger id is a step forward: 1 to 2 calls turn(true), 2 to 1
    // calls turn(false). An id equal to the last, as when the start page first appears, turns
    // nothing.
    if (id != *last) turn(id > *last);
    *last = id;
    // Comes after the turn, so the page shows what the model holds once it has moved.
    if (pages[static_cast<std::size_t>(id)]->refresh) pages[static_cast<std::size_t>(id)]->refresh();
  });
}

}  // namespace

// ---------------------------------------------------------------------------
// The light wizard.

std::unique_ptr<QWizard> MakeLightWizard(lights::LightWizard& model, lights::LightPreview& preview, QWidget* parent) {
  using lights::LightWizard;
  // The four pages get the ids 0 to 3 in the order of addPage, although their titles read 1, 2, 4
  // and 5. FollowPages indexes pages by id, so a new page has to go into the vector at the place
  // where it is to appear.
  auto wizard = std::make_unique<QWizard>(parent);
  wizard->setWindowTitle(QStringLiteral("ライト設定ウィザード"));
  wizard->setOption(QWizard::NoBackButtonOnStartPage);
  std::vector<ModelPage*> pages;
  std::vector<std::function<void()>> repaints;

  // Page 1: the name.
  auto* name_page = new ModelPage([&model] { return model.CanNext(); });
  name_page->setTitle(QStringLiteral("ライト設定ウィザード(ページ1/5)"));
  {
    auto* layout = new QVBoxLayout(name_page);
    layout->addWidget(Heading("ライト名を入力して下さい。", name_page));
    auto* edit = new QLineEdit(name_page);
    layout->addWidget(edit);
    // textEdited is emitted for the user's typing and not for setText(), so a refresh does not
    // write back into the model.
    QObject::connect(edit, &QLineEdit::textEdited, name_page, [&model](const QString& t) { model.name = t.toStdString(); });
    name_page->refresh = [edit, &model] { SetText(edit, model.name); };
  }
  pages.push_back(name_page);

  // Page 2: the kind.
  auto* kind_page = new ModelPage([&model] { return model.CanNext(); });
  kind_page->setTitle(QStringLiteral("ライト設定ウィザード(ページ2/5)"));
  {
    auto* layout = new QVBoxLayout(kind_page);
    layout->addWidget(Heading("ライトの種類を「平行光源」「点光源」「スポット光源」の中から選択して下さい。", kind_page));
    const std::pair<int, const char*> kinds[3] = {{lights::kParallelPicture, "平行光源(&R)"},
                                                  {lights::kPointPicture, "点光源(&P)"},
                                                  {lights::kSpotPicture, "スポット光源(&S)"}};
    std::vector<QPushButton*> buttons;
    for (const auto& [picture, text] : kinds) {
      auto* button = new QPushButton(QString::fromUtf8(text), kind_page);
      // The kind pictures the light lists draw.
      const QImage picture_image =
          preview::PictureToImage(LightKindPicture(LightKindIcon(lights::PictureKind(picture))));
      button->setIcon(QIcon(QPixmap::fromImage(picture_image)));
      button->setIconSize(QSize(48, 48));
      button->setCheckable(true);
      button->setProperty("picture", picture);
      layout->addWidget(button);
      buttons.push_back(button);
      // picture is a structured binding of the loop, so the lambda takes a copy by name; a
      // reference would not outlive the loop.
      QObject::connect(button, &QPushButton::clicked, kind_page, [&model, picture = picture] { model.ChooseKind(picture); });
    }
    kind_page->refresh = [buttons, &model] {
      // The buttons are checkable but not exclusive, and a click on the checked one would switch
      // it off. This sets all three from model.kind(): the one that matches is down, the others
      // are up.
      for (QPushButton* b : buttons) {
        const QSignalBlocker block(b);
        b->setChecked(b->property("picture").toInt() == model.kind());
      }
    };
    repaints.push_back(kind_page->refresh);
  }
  pages.push_back(kind_page);

  // Page 4: the colour and the shadow.
  auto* color_page = new ModelPage([&model] { return model.CanNext(); });
  color_page->setTitle(QStringLiteral("ライト設定ウィザード(ページ4/5)"));
  {
    auto* layout = new QGridLayout(color_page);
    auto* shown = new lights::LightPreviewWidget(preview, color_page);
    layout->addWidget(shown, 0, 0, 4, 1);
    layout->addWidget(Heading("光源の色を設定して下さい。", color_page), 0, 1, 1, 3);
    const char* labels[3] = {"赤(&R)", "緑(&G)", "青(&B)"};
    std::vector<QLineEdit*> edits;
    std::vector<QSlider*> sliders;
    for (int c = 0; c < 3; ++c) {
      layout->addWidget(new QLabel(QString::fromUtf8(labels[c]), color_page), 1 + c, 1);
      auto* edit = new QLineEdit(color_page);
      auto* slider = Slider(255, color_page);
      layout->addWidget(edit, 1 + c, 2);
      layout->addWidget(slider, 1 + c, 3);
      edits.push_back(edit);
      sliders.push_back(slider);
    }
    auto* swatch = new ui::ColorSwatch(color_page);
    swatch->setMinimumSize(28, 35);
    layout->addWidget(swatch, 1, 4, 2, 1);
    auto* browse = new QPushButton(QStringLiteral("参照(&R)"), color_page);
    layout->addWidget(browse, 3, 4);
    layout->addWidget(Heading("影の設定を行って下さい。", color_page), 4, 1, 1, 3);
    auto* shadow = new QCheckBox(QStringLiteral("影を表示する(&S)"), color_page);
    layout->addWidget(shadow, 5, 1, 1, 3);
    // Holds the widgets as pointers and is copied into the handlers below, so it goes on working
    // after this block ends. It refills the whole page, because one input can show in several
    // places: a typed red value also concerns the red slider and the swatch.
    auto refresh = [edits, sliders, swatch, shadow, &model] {
      for (int c = 0; c < 3; ++c) {
        SetText(edits[static_cast<std::size_t>(c)], model.channel_text[static_cast<std::size_t>(c)]);
        SetValue(sliders[static_cast<std::size_t>(c)], model.slider[static_cast<std::size_t>(c)]);
      }
      swatch->color_a = swatch->color_b = ui::MakeRgb(model.swatch.R, model.swatch.G, model.swatch.B);
      swatch->update();
      // setChecked() emits toggled as well, so without the block a refresh would call
      // SetCastShadow().
      const QSignalBlocker block(shadow);
      shadow->setChecked(model.cast_shadow);
    };
    for (int c = 0; c < 3; ++c) {
      QObject::connect(edits[static_cast<std::size_t>(c)], &QLineEdit::textEdited, color_page,
                       [&model, c, refresh](const QString& t) {
                         model.SetChannelText(c, t.toStdString());
                         refresh();
                       });
      QObject::connect(sliders[static_cast<std::size_t>(c)], &QSlider::valueChanged, color_page,
                       [&model, c, refresh](int v) {
                         model.MoveSlider(c, v);
                         refresh();
                       });
    }
    QObject::connect(shadow, &QCheckBox::toggled, color_page, [&model](bool on) { model.SetCastShadow(on); });
    QObject::connect(browse, &QPushButton::clicked, color_page, [&model, refresh] {
      model.ChooseColor();
      refresh();
    });
    color_page->refresh = refresh;
    QPointer<QWidget> guard(shown);
    repaints.push_back([guard] {
      if (guard) guard->update();
    });
  }
  pages.push_back(color_page);

  // Page 5: the spot cone.
  auto* cone_page = new ModelPage([] { return false; });
  cone_page->setTitle(QStringLiteral("ライト設定ウィザード(ページ5/5)"));
  {
    auto* layout = new QGridLayout(cone_page);
    auto* shown = new lights::LightPreviewWidget(preview, cone_page);
    layout->addWidget(shown, 0, 0, 3, 1);
    layout->addWidget(Heading("「スポット光源」の傘部分の設定を行って下さい。", cone_page), 0, 1, 1, 2);
    std::vector<QLineEdit*> edits;
    const char* labels[2] = {"傘(&a)", "傘(&b)"};
    for (int a = 0; a < 2; ++a) {
      layout->addWidget(new QLabel(QString::fromUtf8(labels[a]), cone_page), 1 + a, 1);
      auto* edit = new QLineEdit(cone_page);
      layout->addWidget(edit, 1 + a, 2);
      edits.push_back(edit);
      QObject::connect(edit, &QLineEdit::textEdited, cone_page,
                       [&model, a](const QString& t) { model.SetAngleText(a, t.toStdString()); });
    }
    cone_page->refresh = [edits, &model] {
      for (int a = 0; a < 2; ++a) SetText(edits[static_cast<std::size_t>(a)], model.angle_text[static_cast<std::size_t>(a)]);
    };
    QPointer<QWidget> guard(shown);
    repaints.push_back([guard] {
      if (guard) guard->update();
    });
  }
  pages.push_back(cone_page);

  for (ModelPage* page : pages) wizard->addPage(page);
  // Both callbacks get the same function, so either one sets the kind buttons and repaints the
  // previews of the colour and cone pages.
  model.repaint_preview = model.repaint_kinds = [repaints] {
    for (const auto& repaint : repaints) repaint();
  };
  FollowPages(*wizard, pages, 0, [&model](bool forward) { forward ? model.Next() : model.Back(); });
  QObject::connect(wizard.get(), &QWizard::accepted, wizard.get(), [&model] { model.Finish(); });
  // currentIdChanged comes when the window is shown; this fills the first page for a caller that
  // looks at the window before that.
  name_page->refresh();
  return wizard;
}

// ---------------------------------------------------------------------------
// The material wizard.

namespace {

// An edit with its slider in a row of a grid layout.
struct EditSlider {
  QLineEdit* edit;
  QSlider* slider;
};

// Puts label, edit and slider into columns 1 to 3 of the row. Column 0 is left to the preview, and
// an empty label still takes column 1, so edits and sliders line up from row to row.
EditSlider AddEditSlider(QGridLayout* layout, int row, const char* label, int maximum, QWidget* page) {
  layout->addWidget(new QLabel(QString::fromUtf8(label), page), row, 1);
  auto* edit = new QLineEdit(page);
  auto* slider = Slider(maximum, page);
  layout->addWidget(edit, row, 2);
  layout->addWidget(slider, row, 3);
  return {edit, slider};
}

}  // namespace

std::unique_ptr<QWizard> MakeMaterialWizard(materials::MaterialWizard& model, preview::ImagePreview& preview,
                                            QWidget* parent) {
  using materials::MaterialWizard;
  auto wizard = std::make_unique<QWizard>(parent);
  wizard->setWindowTitle(QStringLiteral("材質設定ウィザード"));
  std::vector<ModelPage*> pages;
  std::vector<QPointer<QWidget>> previews;
  auto next = [&model] { return model.CanNext(); };
  // Shows the one ImagePreview in a widget of the page's own and notes the widget for the repaint.
  // It captures the local vector by reference, so it may be called only while this function runs.
  auto add_preview = [&preview, &previews](QGridLayout* layout, QWidget* page) {
    auto* shown = new preview::ImagePreviewWidget(preview, page);
    shown->setMinimumSize(96, 96);
    layout->addWidget(shown, 0, 0, 4, 1);
    previews.emplace_back(shown);
  };

  auto* name_page = new ModelPage(next);
  name_page->setTitle(QStringLiteral("材質設定ウィザード(ページ1/5)"));
  {
    auto* layout = new QVBoxLayout(name_page);
    layout->addWidget(Heading("材質名を入力して下さい。", name_page));
    auto* edit = new QLineEdit(name_page);
    layout->addWidget(edit);
    QObject::connect(edit, &QLineEdit::textEdited, name_page, [&model](const QString& t) { model.name = t.toStdString(); });
    name_page->refresh = [edit, &model] { SetText(edit, model.name); };
  }
  pages.push_back(name_page);

  auto* color_page = new ModelPage(next);
  color_page->setTitle(QStringLiteral("材質設定ウィザード(ページ2/5)"));
  {
    auto* layout = new QGridLayout(color_page);
    add_preview(layout, color_page);
    layout->addWidget(Heading("材質の色を設定して下さい。", color_page), 0, 1, 1, 3);
    const char* labels[3] = {"赤(&R)", "緑(&G)", "青(&B)"};
    std::vector<EditSlider> rows;
    for (int c = 0; c < 3; ++c) rows.push_back(AddEditSlider(layout, 1 + c, labels[c], 255, color_page));
    auto* browse = new QPushButton(QStringLiteral("参照(&R)"), color_page);
    layout->addWidget(browse, 1, 4, 3, 1);
    layout->addWidget(Heading("環境光成分を入力して下さい。", color_page), 4, 1, 1, 3);
    const EditSlider ambient = AddEditSlider(layout, 5, "", 100, color_page);
    auto* swatch = new ui::ColorSwatch(color_page);
    swatch->setMinimumSize(28, 14);
    layout->addWidget(swatch, 5, 4);
    // Refills the three channels, the ambient row and the swatch together: a colour picked through
    // the button can change three rows at once.
    auto refresh = [rows, ambient, swatch, &model] {
      for (int c = 0; c < 3; ++c) {
        SetText(rows[static_cast<std::size_t>(c)].edit, model.channel_text[static_cast<std::size_t>(c)]);
        SetValue(rows[static_cast<std::size_t>(c)].slider, model.slider[static_cast<std::size_t>(c)]);
      }
      SetText(ambient.edit, model.ambient_text);
      SetValue(ambient.slider, model.ambient_slider);
      swatch->color_a = swatch->color_b =
          ui::MakeRgb(model.ambient_swatch.R, model.ambient_swatch.G, model.ambient_swatch.B);
      swatch->update();
    };
    for (int c = 0; c < 3; ++c) {
      QObject::connect(rows[static_cast<std::size_t>(c)].edit, &QLineEdit::textEdited, color_page,
                       [&model, c, refresh](const QString& t) {
                         model.SetChannelText(c, t.toStdString());
                         refresh();
                       });
      QObject::connect(rows[static_cast<std::size_t>(c)].slider, &QSlider::valueChanged, color_page,
                       [&model, c, refresh](int v) {
                         model.MoveSlider(c, v);
                         refresh();
                       });
    }
    QObject::connect(ambient.edit, &QLineEdit::textEdited, color_page, [&model, refresh](const QString& t) {
      model.SetAmbientText(t.toStdString());
      refresh();
    });
    QObject::connect(ambient.slider, &QSlider::valueChanged, color_page, [&model, refresh](int v) {
      model.MoveAmbientSlider(v);
      refresh();
    });
    QObject::connect(browse, &QPushButton::clicked, color_page, [&model, refresh] {
      model.ChooseColor();
      refresh();
    });
    color_page->refresh = refresh;
  }
  pages.push_back(color_page);

  auto* gloss_page = new ModelPage(next);
  gloss_page->setTitle(QStringLiteral("材質設定ウィザード(ページ3/5)"));
  {
    auto* layout = new QGridLayout(gloss_page);
    add_preview(layout, gloss_page);
    layout->addWidget(Heading("光沢を設定して下さい。", gloss_page), 0, 1, 1, 3);
    const EditSlider gloss = AddEditSlider(layout, 1, "", 100, gloss_page);
    auto refresh = [gloss, &model] {
      SetText(gloss.edit, model.gloss_text);
      SetValue(gloss.slider, model.gloss_slider);
    };
    QObject::connect(gloss.edit, &QLineEdit::textEdited, gloss_page, [&model, refresh](const QString& t) {
      model.SetGlossText(t.toStdString());
      refresh();
    });
    QObject::connect(gloss.slider, &QSlider::valueChanged, gloss_page, [&model, refresh](int v) {
      model.MoveGlossSlider(v);
      refresh();
    });
    gloss_page->refresh = refresh;
  }
  pages.push_back(gloss_page);

  auto* mirror_page = new ModelPage(next);
  mirror_page->setTitle(QStringLiteral("材質設定ウィザード(ページ4/5)"));
  {
    auto* layout = new QGridLayout(mirror_page);
    add_preview(layout, mirror_page);
    layout->addWidget(Heading("材質の反射率を入力して下さい。", mirror_page), 0, 1, 1, 3);
    const EditSlider reflect = AddEditSlider(layout, 1, "", 100, mirror_page);
    layout->addWidget(Heading("材質の透過率を入力して下さい。", mirror_page), 2, 1, 1, 3);
    const EditSlider transmit = AddEditSlider(layout, 3, "", 100, mirror_page);
    // Refills both rows after either one changes, so a change the model makes to the other value
    // in the same call shows too.
    auto refresh = [reflect, transmit, &model] {
      SetText(reflect.edit, model.reflectance_text);
      SetValue(reflect.slider, model.reflectance_slider);
      SetText(transmit.edit, model.transmittance_text);
      SetValue(transmit.slider, model.transmittance_slider);
    };
    QObject::connect(reflect.edit, &QLineEdit::textEdited, mirror_page, [&model, refresh](const QString& t) {
      model.SetReflectanceText(t.toStdString());
      refresh();
    });
    QObject::connect(transmit.edit, &QLineEdit::textEdited, mirror_page, [&model, refresh](const QString& t) {
      model.SetTransmittanceText(t.toStdString());
      refresh();
    });
    QObject::connect(reflect.slider, &QSlider::valueChanged, mirror_page, [&model, refresh](int v) {
      // false stands for the reflectance, true for the transmittance.
      model.MoveMirrorSlider(false, v);
      refresh();
    });
    QObject::connect(transmit.slider, &QSlider::valueChanged, mirror_page, [&model, refresh](int v) {
      model.MoveMirrorSlider(true, v);
      refresh();
    });
    mirror_page->refresh = refresh;
  }
  pages.push_back(mirror_page);

  auto* texture_page = new ModelPage([] { return false; });
  texture_page->setTitle(QStringLiteral("材質設定ウィザード(ページ5/5)"));
  // The pick buttons need the window later, when the unique_ptr has been moved to the caller, so
  // they keep the plain pointer.
  QWizard* sheet = wizard.get();
  {
    auto* layout = new QGridLayout(texture_page);
    add_preview(layout, texture_page);
    layout->addWidget(Heading("テクスチャーの設定を行ってください。", texture_page), 0, 1, 1, 3);
    layout->addWidget(new QLabel(QStringLiteral("テクスチャーパス(&P)"), texture_page), 1, 1);
    auto* path = new QLineEdit(texture_page);
    layout->addWidget(path, 1, 2);
    auto* browse = new QPushButton(QStringLiteral("参照(&R)"), texture_page);
    layout->addWidget(browse, 1, 3);
    layout->addWidget(Heading("テクスチャーの大きさを入力して下さい。", texture_page), 2, 1, 1, 3);
    QLineEdit* sizes[2];
    const char* labels[2] = {"幅(&W)", "高さ(&H)"};
    const char* picks[2] = {"図面(&X)", "図面(&I)"};
    for (int s = 0; s < 2; ++s) {
      layout->addWidget(new QLabel(QString::fromUtf8(labels[s]), texture_page), 3 + s, 1);
      sizes[s] = new QLineEdit(texture_page);
      layout->addWidget(sizes[s], 3 + s, 2);
      auto* pick = new QPushButton(QString::fromUtf8(picks[s]), texture_page);
      layout->addWidget(pick, 3 + s, 3);
      QObject::connect(sizes[s], &QLineEdit::textEdited, texture_page,
                       [&model, s](const QString& t) { model.SetSizeText(s == 1, t.toStdString()); });
      QObject::connect(pick, &QPushButton::clicked, texture_page, [&model, s, sheet] {
        // PickLength() comes first because reject() emits rejected, which calls model.Cancel().
        // Closing also ends exec() in RunMaterialWizard, so the caller gets control back and the
        // length can be picked outside the wizard.
        model.PickLength(s == 1);
        sheet->reject();
      });
    }
    layout->addWidget(Heading("テクスチャーの貼りつけ方を選択して下さい。", texture_page), 5, 1, 1, 3);
    const std::pair<int, const char*> checks[3] = {{0x02, "左右反転(&H)"}, {0x01, "上下反転(&V)"}, {0x04, "回転(&K)"}};
    std::vector<QCheckBox*> boxes;
    for (int k = 0; k < 3; ++k) {
      auto* box = new QCheckBox(QString::fromUtf8(checks[k].second), texture_page);
      // The property keeps the flag bit with its box. The boxes are not in bit order: flags of 5
      // check the second and third box and leave the first one clear, since 5 & 2 is 0.
      box->setProperty("bit", checks[k].first);
      layout->addWidget(box, 6 + k, 1, 1, 3);
      boxes.push_back(box);
      QObject::connect(box, &QCheckBox::toggled, texture_page,
                       [&model, bit = checks[k].first](bool on) { model.SetFlag(bit, on); });
    }
    auto refresh = [path, width = sizes[0], height = sizes[1], boxes, &model] {
      SetText(path, model.path_text);
      SetText(width, model.width_text);
      SetText(height, model.height_text);
      for (QCheckBox* box : boxes) {
        // Without the block, setChecked() would emit toggled and call SetFlag() in the middle of
        // the refresh.
        const QSignalBlocker block(box);
        box->setChecked(model.flags & box->property("bit").toInt());
      }
    };
    QObject::connect(path, &QLineEdit::textEdited, texture_page,
                     [&model](const QString& t) { model.SetPathText(t.toStdString()); });
    QObject::connect(browse, &QPushButton::clicked, texture_page, [&model, refresh] {
      model.ChoosePicture();
      refresh();
    });
    texture_page->refresh = refresh;
  }
  pages.push_back(texture_page);

  for (ModelPage* page : pages) wizard->addPage(page);
  // Copies the list, so it has to come after the last add_preview call. The model may keep this
  // function longer than the window lives; the guarded pointers then skip the deleted widgets.
  model.repaint_preview = [previews] {
    for (const QPointer<QWidget>& shown : previews)
      if (shown) shown->update();
  };
  // A resumed wizard opens on the page its model stands on, and FollowPages has to start from that
  // same number. With page 4 and a start of 0, the first currentIdChanged(4) would count as a step
  // forward and call model.Next(). The value has to lie in 0 to 4, as it also indexes pages.
  const int first = static_cast<int>(model.page());
  FollowPages(*wizard, pages, first, [&model](bool forward) { forward ? model.Next() : model.Back(); });
  QObject::connect(wizard.get(), &QWizard::accepted, wizard.get(), [&model] { model.Finish(); });
  QObject::connect(wizard.get(), &QWizard::rejected, wizard.get(), [&model] { model.Cancel(); });
  // setStartId() takes only the id of a page already added, so it has to follow the addPage loop.
  wizard->setStartId(first);
  pages[static_cast<std::size_t>(first)]->refresh();
  return wizard;
}

// Blocks until the user closes the window and destroys it on return; what was entered stays in the
// wizard model.
void RunLightWizard(lights::LightWizard& wizard, lights::LightPreview& preview) {
  std::unique_ptr<QWizard> window = MakeLightWizard(wizard, preview);
  window->exec();
}

void RunMaterialWizard(materials::MaterialWizard& wizard, preview::ImagePreview& preview) {
  std::unique_ptr<QWizard> window = MakeMaterialWizard(wizard, preview);
  // Returns in the same way after finishing, cancelling or picking a length, so the caller has to
  // ask the model for the outcome.
  window->exec();
}

}  // namespace render::library
