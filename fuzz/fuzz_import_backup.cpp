// Loop's backup reader: any bytes as the database file.
#include "import_check.h"
#include "import_loop.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static ImportPlan plan;
    ImportPlanClear(&plan);
    ImportLoopBackup(std::string((const char *)data, size), 20000, &plan);
    FuzzCheckPlan(&plan);
    return 0;
}
