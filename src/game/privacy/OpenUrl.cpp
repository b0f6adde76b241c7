#include "game/privacy/OpenUrl.h"

#include "engine/core/FieldCodecs.h"
#include "engine/platform/Urls.h"

static engine::Registration<OpenUrl> reg("OpenUrl", [](auto& t) { t.Operation("OpenURL", &OpenUrl::OpenURL); });

// The address is the scene's, passed on as it stands.
void OpenUrl::OpenURL(const std::string& url) { engine::Urls::Open(url); }
