// The settings reader: any bytes. What it reads keeps its choices in range and its texts within
// their buffers, and once written and read back the file is stable: writing it again gives the
// same bytes.
#include "fuzz_support.h"
#include "settings.h"

#include <cstdlib>
#include <cstring>

static void CheckBounds(void) {
    const Settings &s = settings;
    if (s.progress != PROGRESS_BY_HAND && s.progress != PROGRESS_EARNED) abort();
    if (s.weekFirst != WEEK_FROM_MONDAY && s.weekFirst != WEEK_FROM_SUNDAY) abort();
    if (strnlen(s.name, SETTINGS_NAME_CAP) >= SETTINGS_NAME_CAP || !s.name[0]) abort();
    if (strnlen(s.handle, SETTINGS_NAME_CAP) >= SETTINGS_NAME_CAP || !s.handle[0]) abort();
    if (s.keptLen < 0 || s.keptLen >= SETTINGS_KEPT_CAP || (size_t)s.keptLen != strlen(s.kept)) abort();
    if (s.keptLen > 0 && s.kept[s.keptLen - 1] != '\n') abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzRoundTrip(data, size, SettingsRead, SettingsWrite, CheckBounds);
    return 0;
}
