#pragma once

#include <windows.h>

class TControl;
class TForm;

// A key pressed in one of the program's windows, before the message loop translates it: a dialog
// key goes to the window's rules (TForm::DialogKeyPressed), with the focus on `focused` (nullptr
// when the window itself has it). True when the rules used it.
bool PressDialogKey(TForm &form, const MSG &message, TControl *focused);
