// Printing: one page after another painted on the default printer, or into a PDF file.

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

#include "platform/forms/forms.h"
#include "qt/convert.h"
#include "qt/qt_backend.h"

namespace qtui {

using namespace forms;

void QtBackend::print_to_file(const std::string& path, int dpi) {
  print_file_ = path;
  print_dpi_ = dpi;
}

void QtBackend::print_begin(TPrinter& p) {
  if (print_file_.empty()) {
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) throw EPlatformError("There is no default printer currently selected");
    printer_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  } else {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setOutputFileName(qs(print_file_));
    printer_->setResolution(print_dpi_);
  }
  printer_->setDocName(qs(p.title));
  printer_->setPageOrientation(p.orientation == TPrinterOrientation::poLandscape
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(printer_.get())) {
    painter_.reset();
    printer_.reset();
    throw EPlatformError("Printing failed: the printer could not be opened");
  }
}

void QtBackend::print_new_page() {
  if (printer_) printer_->newPage();
}

void QtBackend::print_text(const PrintText& t) {
  if (!painter_) return;
  QFont f = qfont(t.font, QFont());
  painter_->setFont(f);
  QFontMetrics fm(f, printer_.get());
  painter_->drawText(t.x, t.y + fm.ascent(), qs(t.text));
}

void QtBackend::print_end() {
  if (painter_) painter_->end();
  painter_.reset();
  printer_.reset();
}

void QtBackend::print_abort() {
  if (printer_) printer_->abort();
  if (painter_) painter_->end();
  painter_.reset();
  printer_.reset();
}

int QtBackend::print_text_width(const TFont& f, const std::string& s) {
  return QFontMetrics(qfont(f, QFont()), printer_.get()).horizontalAdvance(qs(s));
}

// The height of a line of the font, its leading included, rounded up with a unit to spare.
int QtBackend::print_text_height(const TFont& f, const std::string&) {
  return static_cast<int>(
             std::ceil(QFontMetricsF(qfont(f, QFont()), printer_.get()).lineSpacing())) +
         1;
}

int QtBackend::print_page_width() { return printer_ ? printer_->width() : 0; }
int QtBackend::print_page_height() { return printer_ ? printer_->height() : 0; }

}  // namespace qtui
