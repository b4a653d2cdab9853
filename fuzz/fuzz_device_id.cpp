// The kept device id's reader: any file content. What it takes is an id of the file-name-safe
// characters within the bound, and that id kept again reads back as itself.
#include "device.h"
#include "fuzz_support.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    char id[DEVICE_ID_CAP];
    if (!DeviceIdRead((const char *)data, size, id, sizeof id)) return 0;
    size_t n = strlen(id);
    if (n == 0 || n > (size_t)DEVICE_ID_MAX) abort();
    for (size_t i = 0; i < n; i++)
        if (!((id[i] >= 'a' && id[i] <= 'z') || (id[i] >= '0' && id[i] <= '9') || id[i] == '-')) abort();
    char kept[DEVICE_ID_CAP + 1], back[DEVICE_ID_CAP];
    memcpy(kept, id, n);
    kept[n] = '\n';
    if (!DeviceIdRead(kept, n + 1, back, sizeof back) || strcmp(back, id) != 0) abort();
    return 0;
}
