#pragma once

// Qt's own texts (an edit's context menu, the standard buttons) in Czech, like the rest of the
// interface, whatever the user's locale. Call once the QApplication exists.
void LoadCzechToolkitTexts();
