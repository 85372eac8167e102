// The commands of the "レイヤ(&L)" menu that show, hide and lock layers of
// the active drawing: by picking a figure on the layer or typing a list on
// the prompt line (LAYERON, LAYEROFF, LAYERLOCK), by a list typed into a
// small dialog (LAYERONKEY, LAYEROFFKEY), or by one choice for all layers
// (LAYERUNLOCK). All are transparent; none opens an undo step or changes a
// primitive.
#pragma once

#include <memory>
#include <string>

#include "command/command.h"
#include "command/input_request.h"
#include "ui/command_dialog.h"

namespace document {
class COrvaneDoc;
}

namespace commands::layer {

enum LayerCommandId : int {
  kLayerOnId = 32842,
  kLayerOnKeyId = 32843,
  kLayerOffId = 32844,
  kLayerOffKeyId = 32845,
  kLayerLockId = 32849,
  kLayerUnlockId = 32850,
};

enum LayerKeyControl : int {
  kLayerKeyTemplate = 316,
  kLayerKeyEdit = 1105,
};
enum LayerUnlockControl : int {
  kLayerUnlockTemplate = 317,
  kUnlockAllChoice = 1107,
  kInvertLocksChoice = 1106,
};
const ui::DialogTemplate& LayerKeyTemplate();
const ui::DialogTemplate& LayerUnlockTemplate();

// The typed list of layers; Enter in the edit is OK. The list stays for
// the next showing.
class CLayerKeyDlg : public ui::CCommandDialog {
 public:
  CLayerKeyDlg();
  std::string list;  // UTF-8

 protected:
  bool ExchangeData(bool save) override;
};

// Unlock every layer (choice 0) or invert every lock (choice 1).
class CLayerUnlockDlg : public ui::CCommandDialog {
 public:
  CLayerUnlockDlg();
  int choice = -1;

 protected:
  bool ExchangeData(bool save) override;
  void OnControlChanged(int id) override;
};

// The pick commands: one pick step (input kind 9), the right button takes
// back the last pick.
class CLayerPickCommand : public command::CCommand {
 public:
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  void OnPoint(command::CommandView* view) override;
  int last_layer() const { return last_layer_; }

 protected:
  explicit CLayerPickCommand(int prompt) : prompt_(prompt) {}
  void BeginStep();
  // The answers each command gives its own way. A typed list answers
  // false when the command ignores typed text, so the last pick stays.
  virtual bool TypedList(document::COrvaneDoc& doc, const std::string& list) = 0;
  virtual void Picked(document::COrvaneDoc& doc, int layer) = 0;
  virtual void TakeBack(document::COrvaneDoc& doc, int layer) = 0;
  // Whether a pick or a typed list from a view of `doc` is taken; one
  // that is not sounds the error beep and the step waits again.
  virtual bool TakesAnswersFrom(const document::COrvaneDoc*) const { return true; }
  // Escape, or a right button with nothing to take back, or a miss.
  virtual void Finish() { End(); }
  void Forget() {
    last_doc_ = nullptr;
    last_layer_ = -1;
  }

  command::InputRequest request_;
  document::COrvaneDoc* last_doc_ = nullptr;
  int last_layer_ = -1;

 private:
  int prompt_;
};

class CLayerOff : public CLayerPickCommand {
 public:
  CLayerOff() : CLayerPickCommand(48001) {}
  const char* GetRuntimeClass() const override { return "CLayerOff"; }

 protected:
  explicit CLayerOff(int prompt) : CLayerPickCommand(prompt) {}
  bool TypedList(document::COrvaneDoc& doc, const std::string& list) override;
  void Picked(document::COrvaneDoc& doc, int layer) override;
  void TakeBack(document::COrvaneDoc& doc, int layer) override;
};

// LAYERON: the display is inverted while it runs, so that hidden layers can
// be picked; a pick hides the layer in the inverted display (as LAYEROFF
// does), which shows it once the display is inverted back at the end.
class CLayerOn : public CLayerOff {
 public:
  CLayerOn() : CLayerOff(48000) {}
  const char* GetRuntimeClass() const override { return "CLayerOn"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  // Inverts the display back also when another command ends this one.
  int End() override;
  bool inverted() const { return inverted_doc_ != nullptr; }

 protected:
  // Only the drawing whose display it inverted: in another drawing, shown
  // as it is, a pick or a list would hide the layers the user asked to see,
  // and the end would not show them again.
  bool TakesAnswersFrom(const document::COrvaneDoc* doc) const override { return doc == inverted_doc_; }

 private:
  document::COrvaneDoc* inverted_doc_ = nullptr;
};

class CLayerLock : public CLayerPickCommand {
 public:
  CLayerLock() : CLayerPickCommand(48004) {}
  const char* GetRuntimeClass() const override { return "CLayerLock"; }

 protected:
  bool TypedList(document::COrvaneDoc&, const std::string&) override { return false; }
  void Picked(document::COrvaneDoc& doc, int layer) override;
  void TakeBack(document::COrvaneDoc& doc, int layer) override;
};

// LAYERONKEY (mode 1, show) and LAYEROFFKEY (mode 0, hide): the dialog comes
// back after every list until it is cancelled or left empty.
class CLayerKeyCommand : public command::CCommand {
 public:
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  CLayerKeyDlg* dialog() { return dialog_.get(); }

 protected:
  CLayerKeyCommand(int caption, int show_mode) : caption_(caption), show_mode_(show_mode) {}

 private:
  std::unique_ptr<CLayerKeyDlg> dialog_;
  int caption_, show_mode_;
};

class CLayerOnKey : public CLayerKeyCommand {
 public:
  CLayerOnKey() : CLayerKeyCommand(48002, 1) {}
  const char* GetRuntimeClass() const override { return "CLayerOnKey"; }
};

class CLayerOffKey : public CLayerKeyCommand {
 public:
  CLayerOffKey() : CLayerKeyCommand(48003, 0) {}
  const char* GetRuntimeClass() const override { return "CLayerOffKey"; }
};

class CLayerUnlock : public command::CCommand {
 public:
  const char* GetRuntimeClass() const override { return "CLayerUnlock"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  CLayerUnlockDlg* dialog() { return dialog_.get(); }
  int last_choice() const { return last_choice_; }

 private:
  std::unique_ptr<CLayerUnlockDlg> dialog_;
  int last_choice_ = 0;  // for the program's run only
};

}  // namespace commands::layer
