// Loop's CSV export unpacked: the input up to its first NUL byte is Habits.csv, the rest the first
// habit's Checkmarks.csv.
#include "import_check.h"
#include "import_loop.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static ImportPlan plan;
    ImportPlanClear(&plan);
    std::string all((const char *)data, size);
    size_t cut = all.find('\0');
    std::vector<ImportFile> files = {{"Habits.csv", all.substr(0, cut)}};
    if (cut != std::string::npos) files.push_back({"001 Habit/Checkmarks.csv", all.substr(cut + 1)});
    ImportLoopCsvFiles(files, 20000, &plan);
    FuzzCheckPlan(&plan);
    return 0;
}
