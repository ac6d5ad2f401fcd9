#include "platform/window_font.h"

#include <fontconfig/fontconfig.h>

void keepNotoForJapanese()
{
    // Noto goes in front of VL Gothic in the faces that fontconfig tries, unless
    // VL Gothic is the face asked for. The rule acts only in this process.
    static const char rule[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <match target="pattern">
    <test name="family" compare="eq"><string>VL Gothic</string></test>
    <test name="family" qual="first" compare="not_eq"><string>VL Gothic</string></test>
    <edit name="family" mode="prepend"><string>Noto Sans CJK JP</string></edit>
  </match>
</fontconfig>
)";
    if (FcInit())
        FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8 *>(rule), FcTrue);
}
