// Printing: one page after another painted into a PDF file, which goes to the default printer's
// queue when the job ends, or stays where the tests asked for it.

#include <cups/cups.h>

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>

#include "platform/forms/forms.h"
#include "qt/convert.h"
#include "qt/qt_backend.h"

namespace qtui {

using namespace forms;

namespace {

// The paper and printable area of the queue: its driver's default paper or the one the user's
// options name, with the margins the driver cannot print on. A printer object keeps A4 whatever
// the queue holds unless it is given the queue's paper.
QPageLayout queue_layout(const QPrinterInfo& info, QPageLayout::Orientation orientation) {
  QPrinter queue(info, QPrinter::HighResolution);
  queue.setPageSize(info.defaultPageSize());
  queue.setPageOrientation(orientation);
  return queue.pageLayout();
}

// Whether the PDF file ends as a whole one does. A file that could not be written to its end (a
// full disk) lacks the end mark, while the PDF writer reports nothing.
bool whole_pdf(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  f.seek(std::max<qint64>(0, f.size() - 64));
  return f.readAll().contains("%%EOF");
}

QRectF printable_points(const QPrinter& p) { return p.pageLayout().paintRect(QPageLayout::Point); }

// The whole device units that lie on a length of the printable area. The printer's own width and
// height are rounded to the nearest unit, which may lie a fraction past the margin (A4 at 1200
// dpi).
int printable_units(const QPrinter& p, double points) {
  return static_cast<int>(std::floor(points * p.resolution() / 72.0 + 1e-6));
}

// Hands the file to the queue on the paper it was laid out for, with the options the user keeps
// for the queue or for its instance, as the print commands do; the job's number, 0 on failure.
int submit(const std::string& printer, const std::string& file, const std::string& title,
           const std::string& media) {
  // A printer name may carry an instance of the user's options after a slash; jobs go to the
  // queue.
  const std::size_t slash = printer.find('/');
  const std::string queue = printer.substr(0, slash);
  const std::string instance = slash == std::string::npos ? "" : printer.substr(slash + 1);
  cups_option_t* options = nullptr;
  int n = cupsAddOption("media", media.c_str(), 0, &options);
  if (cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(),
                                           instance.empty() ? nullptr : instance.c_str())) {
    for (int i = 0; i < dest->num_options; ++i) {
      const cups_option_t& o = dest->options[i];
      if (!cupsGetOption(o.name, n, options)) n = cupsAddOption(o.name, o.value, n, &options);
    }
    cupsFreeDests(1, dest);
  }
  const int job = cupsPrintFile(queue.c_str(), file.c_str(), title.c_str(), n, options);
  cupsFreeOptions(n, options);
  return job;
}

[[noreturn]] void fail(const std::string& why) { throw EPlatformError("Printing failed: " + why); }

}  // namespace

void QtBackend::print_to_file(const std::string& path, int dpi) {
  print_file_ = path;
  print_dpi_ = dpi;
}

// The job is drawn into a PDF file and handed to the queue only once it is whole, so that the
// queue's answer (a refusal, a lost connection) is known and shown before the report ends. Qt's
// own print engine hands the file over the same way but drops the answer.
void QtBackend::print_begin(TPrinter& p) {
  const QPageLayout::Orientation orientation = p.orientation == TPrinterOrientation::poLandscape
                                                   ? QPageLayout::Landscape
                                                   : QPageLayout::Portrait;
  drop_print_job();
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  if (print_file_.empty()) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) throw EPlatformError("There is no default printer currently selected");
    QTemporaryFile spool(QDir::tempPath() + QStringLiteral("/granixcfg-print-XXXXXX"));
    spool.setAutoRemove(false);
    if (!spool.open()) fail("no room for the print job: " + spool.errorString().toStdString());
    print_spool_ = spool.fileName().toStdString();
    print_queue_ = info.printerName().toStdString();
    printer->setOutputFileName(spool.fileName());
    printer->setPageLayout(queue_layout(info, orientation));
  } else {
    printer->setOutputFileName(qs(print_file_));
    printer->setResolution(print_dpi_);
    printer->setPageOrientation(orientation);
  }
  printer->setDocName(qs(p.title));
  printer_ = std::move(printer);
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(printer_.get())) {
    drop_print_job();
    fail("the printer could not be opened");
  }
}

void QtBackend::print_new_page() {
  if (printer_ && !printer_->newPage()) fail("a new page could not be begun");
}

void QtBackend::print_text(const PrintText& t) {
  if (!painter_) return;
  QFont f = qfont(t.font, QFont());
  painter_->setFont(f);
  QFontMetrics fm(f, printer_.get());
  painter_->drawText(t.x, t.y + fm.ascent(), qs(t.text));
}

void QtBackend::print_end() {
  if (!painter_) return;
  const bool drawn = painter_->end() && printer_->printerState() != QPrinter::Error &&
                     printer_->printerState() != QPrinter::Aborted;
  const QString title = printer_->docName();
  const QString media = printer_->pageLayout().pageSize().key();
  const QString file = printer_->outputFileName();
  painter_.reset();
  printer_.reset();
  if (!drawn || !whole_pdf(file)) {
    drop_print_job();
    fail(drawn ? "the print job could not be written in full" : "the page could not be finished");
  }
  if (print_queue_.empty()) return;
  const int job = submit(print_queue_, print_spool_, title.toUtf8().toStdString(),
                         media.toUtf8().toStdString());
  const std::string why = cupsLastErrorString() ? cupsLastErrorString() : "";
  drop_print_job();
  if (job == 0) fail(why);
}

void QtBackend::print_abort() {
  if (printer_) printer_->abort();
  if (painter_) painter_->end();
  drop_print_job();
}

// Forgets the job: its painter, its printer and its spool file (a queue that took the job keeps a
// copy of its own).
void QtBackend::drop_print_job() {
  painter_.reset();
  printer_.reset();
  if (!print_spool_.empty()) QFile::remove(QString::fromStdString(print_spool_));
  print_spool_.clear();
  print_queue_.clear();
}

// Rounded up, so that a text measured to fit the printable width does.
int QtBackend::print_text_width(const TFont& f, const std::string& s) {
  return static_cast<int>(
      std::ceil(QFontMetricsF(qfont(f, QFont()), printer_.get()).horizontalAdvance(qs(s))));
}

// The height of a line of the font, its leading included, rounded up with a unit to spare.
int QtBackend::print_text_height(const TFont& f, const std::string&) {
  return static_cast<int>(
             std::ceil(QFontMetricsF(qfont(f, QFont()), printer_.get()).lineSpacing())) +
         1;
}

int QtBackend::print_page_width() {
  return printer_ ? printable_units(*printer_, printable_points(*printer_).width()) : 0;
}
int QtBackend::print_page_height() {
  return printer_ ? printable_units(*printer_, printable_points(*printer_).height()) : 0;
}

}  // namespace qtui
