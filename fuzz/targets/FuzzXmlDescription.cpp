// The XML description of the device and the GUI: any text is read or
// refused, and every rectangle read lies in the range a screen can have.
#include "config/GlobalXMLConfiguration.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzTargets.h"

#include <cstdlib>

const char* fuzzXmlDescription(const uint8_t* data, size_t size)
{
    QByteArray xml(reinterpret_cast<const char*>(data), int(qMin<size_t>(size, 1 << 16)));
    if (!g_xmlConfiguration.XMLInit1(xml))
        return "refused";
    const auto widgets = g_xmlConfiguration.Test2();
    for (auto it = widgets.begin(); it != widgets.end(); ++it) {
        const QRect r = g_xmlConfiguration.GetUIWidgetAttributes(it.key()).rect;
        FUZZ_CHECK(std::abs(r.left()) <= 32767 && std::abs(r.top()) <= 32767);
        FUZZ_CHECK(std::abs(r.right()) <= 65535 && std::abs(r.bottom()) <= 65535);
    }
    for (const QString& name : g_xmlConfiguration.Test1().keys())
        (void)g_xmlConfiguration.GetDevAttributes(name);
    (void)g_xmlConfiguration.GetUIConfigureAttributes("64");
    return "read";
}
