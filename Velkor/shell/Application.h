#pragma once

// The application's name, desktop entry, icon, font and language (Qt's own dialogs in Russian),
// once the QApplication exists.
namespace velkor {

void SetUpApplication();

} // namespace velkor
