// Linked into every test that drives Qt widgets. The offscreen platform warns once for every raise
// and size hint of every window; those lines bury a failing test's own output in the log. Every
// other message goes on to the handler that was there before.
#include <QString>
#include <QtGlobal>

namespace {

QtMessageHandler gNextMessageHandler = nullptr;

void DropOffscreenPlatformWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support ")))
        return;
    if (gNextMessageHandler != nullptr)
        gNextMessageHandler(type, context, message);
}

const bool gMessageFilterInstalled = [] {
    gNextMessageHandler = qInstallMessageHandler(DropOffscreenPlatformWarnings);
    return true;
}();

} // namespace
