#pragma once
// The model's values in Qt's terms: its UTF-8 texts and its fonts.

#include <QFont>
#include <QString>
#include <string>

#include "platform/forms/types.h"

namespace qtui {

inline QString qs(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}
inline std::string ss(const QString& s) { return s.toUtf8().toStdString(); }

inline QFont qfont(const forms::TFont& f, const QFont& base) {
  QFont q = base;
  if (!f.name.empty()) q.setFamily(qs(f.name));
  if (f.size > 0) q.setPointSize(f.size);
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  return q;
}

}  // namespace qtui
