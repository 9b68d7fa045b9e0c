#pragma once

// The application's name, desktop entry, icon and font, once the QApplication exists.
namespace velkor {

void SetUpApplication();

} // namespace velkor
