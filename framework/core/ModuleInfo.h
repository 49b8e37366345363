// The mark every module library carries: its name and version, asked by the loader before it accepts the library.
#pragma once

extern "C" {
struct KalvoModuleInfo {
    int abi;          // KALVO_MODULE_ABI of the framework the module was built against
    const char *name; // "Moreba", as in libMoreba.so
    const char *version;
};
}

#define KALVO_MODULE_ABI 1
#define KALVO_MODULE_EXPORT_SYMBOL "KalvoModuleInfo_v1"

// Once per module library, in its module unit. KALVO_MODULE_NAME and
// KALVO_MODULE_VERSION come from the build (kalvo_module in cmake/KalvoTargets.cmake).
#define KALVO_MODULE()                                                                                                 \
    extern "C" __attribute__((visibility("default"))) const KalvoModuleInfo *KalvoModuleInfo_v1()                      \
    {                                                                                                                  \
        static const KalvoModuleInfo info{KALVO_MODULE_ABI, KALVO_MODULE_NAME, KALVO_MODULE_VERSION};                  \
        return &info;                                                                                                  \
    }
