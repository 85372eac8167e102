// Automation over D-Bus: other programs drive orvane through the session
// bus name and interface "ORVANE.Application" at "/ORVANE/Application"
// (Version, Visible, Quit, Add, Open); each drawing they reach is an object
// "/ORVANE/Drawing/<n>" of interface "ORVANE.Drawing" (ShowWindow, GCIN,
// Close, Save, SetText, SetLine, Home, Redraw), whose path Add and Open
// return.
#pragma once

#include <memory>

class COrvaneApp;
class CMainFrame;

class AutomationService;
struct AutomationServiceDeleter {
  void operator()(AutomationService* service) const;
};
using AutomationHandle = std::unique_ptr<AutomationService, AutomationServiceDeleter>;

// Registers the objects and takes the bus name; null (told on standard
// error) when there is no session bus or the name is taken.
AutomationHandle StartAutomationService(COrvaneApp* app, CMainFrame* frame);
