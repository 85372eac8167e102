/*
 * Builds the source and target lists of the two import dialogs from one template, for light and
 * for material records. The dialog holds the record tables and the selection; a list mirrors them,
 * and its Refresh runs in the constructor, after an accepted drop and when the dialog calls its
 * repaint function. A drag packs the selected source positions into a block tagged with the
 * dialog's address, and the target list hands that block to the dialog's DropBlock. The factories
 * and services have to be installed before the dialogs are built.
 */
#include "render/library/qt/import_list_views.h"

#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtGui/QDrag>
#include <QtGui/QDragMoveEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/cp932.h"
#include "render/library/import_dialog.h"
#include "render/library/record_lists.h"
#include "render/preview/qt/preview_painting.h"
#include "ui/qt/dialog_widget.h"

namespace render::library {

namespace {

constexpr int kItemHeight = 36;
// The two kinds have different format names, so a light block is not accepted by a material list
// or the other way round.
const char* const kLightFormat = "application/x-orvane-light-import";
const char* const kMaterialFormat = "application/x-orvane-material-import";
// Which dialog's source list a drag left: a block names positions of that
// dialog's source table only.
const char* const kOwnerFormat = "application/x-orvane-import-owner";

QByteArray OwnerToken(const void* dialog) {
  return QByteArray::number(reinterpret_cast<quintptr>(dialog), 16);
}

// The picture of a record that is not used: white with a grey cross.
QPixmap NotUsedPicture(int width, int height) {
  QPixmap pixmap(width, height);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  painter.setPen(Qt::gray);
  // Lines are one pixel wide, so the far edges lie at width - 1 and height - 1: a 32 x 32 picture
  // uses 0 to 31, and a line at 32 would fall outside it.
  painter.drawRect(0, 0, width - 1, height - 1);
  painter.drawLine(0, 0, width - 1, height - 1);
  painter.drawLine(0, height - 1, width - 1, 0);
  return pixmap;
}

// One class for either side: `source` chooses between dragging out with many items selected and
// taking drops with one. It keeps a reference to the dialog, so the dialog has to outlive it.
template <class Record>
class ImportListWidget : public QListWidget {
 public:
  ImportListWidget(CRecordImportDlg<Record>& dialog, bool source, QWidget* parent)
      : QListWidget(parent), dialog_(dialog), source_(source) {
    setSelectionMode(source ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    setIconSize(QSize(kThumbWidth, kItemHeight));
    setUniformItemSizes(true);
    setMinimumSize(220, 240);
    for (int i = 0; i < kImportItems; ++i) {
      auto* item = new QListWidgetItem(this);
      item->setSizeHint(QSize(200, kItemHeight));
    }
    // Empty byte copies equal no real record, so the Refresh at the end of the constructor fills
    // in every row.
    shown_.assign(kImportItems, std::vector<char>());
    if (source) {
      setDragEnabled(true);
      setDragDropMode(QAbstractItemView::DragOnly);
    } else {
      setAcceptDrops(true);
      viewport()->setAcceptDrops(true);
      setDragDropMode(QAbstractItemView::DropOnly);
    }
    connect(this, &QListWidget::itemSelectionChanged, this, [this] { TakeSelection(); });
    Refresh();
  }
  // trunc(36 × 3 × 0.5): the thumbnails keep a 3:2 shape at the item height.
  static constexpr int kThumbWidth = static_cast<int>(kItemHeight * 3 * 0.5);

  void Refresh() {
    const Record* table = source_ ? dialog_.records.source : dialog_.records.target;
    for (int i = 0; i < kImportItems; ++i) {
      // Records are counted from 1 in the table and rows from 0, so row 0 shows record 1 and the
      // last row shows record kImportItems.
      const Record& record = table[i + 1];
      std::vector<char> bytes(reinterpret_cast<const char*>(&record),
                              reinterpret_cast<const char*>(&record) + sizeof record);
      if (bytes == shown_[i]) continue;  // pictures are made again only for changed records
      shown_[i] = std::move(bytes);
      QListWidgetItem* it = item(i);
      it->setText(QString::number(i + 1) + "  " +
                  QString::fromStdString(platform::Cp932ToUtf8(FieldText(record.Name))));
      it->setIcon(QIcon(Picture(record)));
    }
    if (source_) {
      // Each setSelected can signal a selection change. Without the flag, TakeSelection would
      // answer the first one by copying the half-restored rows back over source_selected, and the
      // rest of the dialog's selection would be lost.
      syncing_ = true;
      for (int i = 0; i < kImportItems; ++i) item(i)->setSelected(dialog_.source_selected[i]);
      syncing_ = false;
    }
    viewport()->update();
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::RightButton) {
      // A right click clears the selection.
      clearSelection();
      setCurrentRow(-1);
      // clearSelection signals while the old row is still current, so TakeSelection may have
      // stored that row again; the target's -1 has to be set here, after it.
      if (source_) dialog_.ClearSourceSelection();
      else dialog_.target_item = -1;
      return;
    }
    QListWidget::mousePressEvent(event);
  }
  void startDrag(Qt::DropActions) override {
    if (!source_) return;
    auto* data = new QMimeData;
    const std::string block = MakeSelectionBlock(dialog_.SelectedPositions());
    data->setData(Format(), QByteArray(block.data(), static_cast<int>(block.size())));
    data->setData(kOwnerFormat, OwnerToken(&dialog_));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);  // a copy only: the source never changes
  }
  // The format check keeps out other kinds of data, the token keeps out another dialog's
  // positions, and the source list refuses every drop.
  bool Acceptable(QDropEvent* event) const {
    const QMimeData* data = event->mimeData();
    return !source_ && data && data->hasFormat(Format()) && data->data(kOwnerFormat) == OwnerToken(&dialog_);
  }
  void dragEnterEvent(QDragEnterEvent* event) override {
    if (Acceptable(event)) event->acceptProposedAction();
    else event->ignore();
  }
  void dragMoveEvent(QDragMoveEvent* event) override {
    const int row = indexAt(event->position().toPoint()).row();
    // Below the last row indexAt gives row -1, where there is no record to drop on. Elsewhere the
    // row under the pointer is made current to show where the drop would go.
    if (!Acceptable(event) || row < 0) {
      event->ignore();
      return;
    }
    setCurrentRow(row);
    event->setDropAction(Qt::CopyAction);
    event->accept();
  }
  void dropEvent(QDropEvent* event) override {
    const int row = indexAt(event->position().toPoint()).row();
    const QByteArray block = event->mimeData()->data(Format());
    // DropBlock stands last in the condition, so it runs only for an accepted drag over a real
    // row; if it returns false the drop is ignored and nothing is redrawn.
    if (Acceptable(event) && row >= 0 &&
        dialog_.DropBlock(std::string_view(block.constData(), static_cast<std::size_t>(block.size())), true, row)) {
      event->setDropAction(Qt::CopyAction);
      event->accept();
      Refresh();
      return;
    }
    event->ignore();
  }

 private:
  static const char* Format() { return std::is_same_v<Record, LightRecord> ? kLightFormat : kMaterialFormat; }
  QPixmap Picture(const Record& record) const {
    if constexpr (std::is_same_v<Record, LightRecord>) {
      const int icon = LightKindIcon(record.Kind);
      if (icon < 0) return NotUsedPicture(32, 32);
      return QPixmap::fromImage(preview::PictureToImage(LightKindPicture(icon)));
    } else {
      if (!IsMaterialUsed(record)) return NotUsedPicture(kThumbWidth, kItemHeight);
      const QImage icon = preview::PictureToImage(MaterialIcon(record, preview::DefaultPictureLoader()));
      // scaled without an aspect mode stretches the icon to exactly 54 x 36.
      return QPixmap::fromImage(icon.scaled(kThumbWidth, kItemHeight));
    }
  }
  void TakeSelection() {
    if (syncing_) return;
    if (source_) {
      for (int i = 0; i < kImportItems; ++i) dialog_.source_selected[i] = item(i)->isSelected();
    } else {
      dialog_.target_item = currentRow();
    }
  }

  CRecordImportDlg<Record>& dialog_;
  bool source_;
  bool syncing_ = false;
  std::vector<std::vector<char>> shown_;
};

template <class Record>
QWidget* MakeImportList(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto* dialog = dynamic_cast<CRecordImportDlg<Record>*>(&model);
  if (!dialog) return nullptr;
  const bool source = control.id == CRecordImportDlg<Record>::SourceListId();
  if (!source && control.id != CRecordImportDlg<Record>::TargetListId()) return nullptr;
  // The list sits in a frame of its own: the dialog kit fills a list it
  // is handed with the control's items, and these lists fill themselves.
  auto* frame = new QWidget(parent);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* list = new ImportListWidget<Record>(*dialog, source, frame);
  layout->addWidget(list);
  // The dialog can call the repaint function after the list is gone; the guard is null by then and
  // the call does nothing.
  QPointer<ImportListWidget<Record>> guard(list);
  std::function<void()>& repaint = source ? dialog->repaint_source : dialog->repaint_target;
  repaint = [guard] {
    if (guard) guard->Refresh();
  };
  return frame;
}

}  // namespace

void InstallImportDialogWidgets() {
  ui::DialogWidget::SetPictureFactory(kLightImportDialog, MakeImportList<LightRecord>);
  ui::DialogWidget::SetPictureFactory(kMaterialImportDialog, MakeImportList<MaterialRecord>);
  ImportDialogServices& services = ImportServices();
  // Asks for the keys as they are now, not as they were at the last event Qt handled.
  services.ctrl_and_shift_held = [] {
    const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
    return (keys & Qt::ControlModifier) && (keys & Qt::ShiftModifier);
  };
  services.choose_drawing = []() -> std::optional<std::filesystem::path> {
    const QString file = QFileDialog::getOpenFileName(nullptr, {}, {}, "OrvAneﾌｧｲﾙ(*.mpz *.MPZ);;すべてのﾌｧｲﾙ(*)");
    if (file.isEmpty()) return std::nullopt;
    return std::filesystem::path(file.toStdString());
  };
}

}  // namespace render::library
