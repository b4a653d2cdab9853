// Loop's CSV export as a zip: any bytes as the archive.
#include "import_check.h"
#include "import_loop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static ImportPlan plan;
    ImportPlanClear(&plan);
    ImportLoopZip(std::string((const char *)data, size), 20000, &plan);
    FuzzCheckPlan(&plan);
    return 0;
}
