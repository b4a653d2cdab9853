// The JSON an import takes: Habitica's data export and Kestovar's own, any bytes.
#include "import_check.h"
#include "import_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static ImportPlan plan;
    ImportPlanClear(&plan);
    ImportJson(std::string((const char *)data, size), 20000, &plan);
    FuzzCheckPlan(&plan);
    return 0;
}
