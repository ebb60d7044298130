// Operations not built yet. Each moves out of this file when it is built.
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "dosutil/dosutil.h"
#include <cstdlib>

namespace grapheos {

bool PictureMemoryAvailable() { return {}; }
bool SavePicture() { return {}; }
void RestorePicture() {}
void ListDirectory(Real programStartTime) {}
void RunDosShell() {}
void PauseForKey() {}
EditResult EDREABLN(std::string_view prompt, std::string_view recall, int width) { return {}; }
void ConfirmAbort(Real startTime) {}

}  // namespace grapheos
