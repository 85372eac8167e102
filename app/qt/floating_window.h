// A modeless Qt window in the application's list of floating windows, which
// are hidden while a drawing view repaints and shown again afterwards,
// neither time taking the focus from the window that has it.
#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <cstdint>

#include "app/app_interfaces.h"

class QtFloatingWindow : public FloatingWindow {
 public:
  explicit QtFloatingWindow(QWidget* window) : window_(window) {}

  std::uintptr_t handle() const override { return reinterpret_cast<std::uintptr_t>(window_.data()); }
  bool IsValid() const override { return !window_.isNull(); }
  bool IsVisible() const override { return window_ && window_->isVisible(); }
  void ShowWithoutActivating(bool show) override;
  std::uint32_t user_data() const override { return user_data_; }
  void set_user_data(std::uint32_t value) override { user_data_ = value; }

 private:
  QPointer<QWidget> window_;
  std::uint32_t user_data_ = 0;
};
