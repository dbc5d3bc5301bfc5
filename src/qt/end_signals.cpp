#include "qt/end_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include "platform/forms/forms.h"
#include "platform/process/end_signals.h"

namespace qtui {

void end_on_signals() {
  const int fd = process::catch_end_signals();
  if (fd < 0) return;
  auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd] {
    if (!process::end_signal_arrived(fd)) return;
    // Modal windows see the end and stop asking to stay open.
    forms::Application().terminate();
    // Every loop of the thread ends, and none starts again until the main one has returned:
    // boxes and file dialogs too, which the model does not know of.
    QCoreApplication::exit(0);
  });
}

}  // namespace qtui
