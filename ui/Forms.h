#pragma once

class TApplication;

// Makes the program's three windows, hidden, in this order: Form1 (the main window), Form2 (the
// about dialog), Form3 (the settings dialog).
void CreateForms(TApplication &application);
