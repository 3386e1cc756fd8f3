#pragma once

// Has Qt tell screen readers the role of each window of the program by its design: the main window
// is a frame, the dialogs are dialogs.
void InstallFormAccessibility();
