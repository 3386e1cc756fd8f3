#pragma once

#include <WindowSystem.h>

#include <windows.h>

// A key pressed in one of the program's windows, before the message loop translates it: a dialog
// key goes to the window's rules (FormEvents::DialogKeyPressed), with the focus on the control of
// `focused` (nullptr when the window itself has it). True when the rules used it.
bool PressDialogKey(FormEvents &form, const MSG &message, ControlPeer *focused);
