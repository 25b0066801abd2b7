// A language file of the assets folder, loaded by the localization service, then asked for
// texts and voice clips.
#include "engine/services/localization_service.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::SetUp();
    fuzzing::WriteAsset("i18n/mk.json", data, size);
    engine::LocalizationService service({"mk"});
    if (!service.ChangeLanguage("mk")) return 0;
    (void)service.Text("start");
    (void)service.VoiceClip("Sound.Parrot.True.1");
    (void)service.KeysOfCategory("Sound");
    return 0;
}
