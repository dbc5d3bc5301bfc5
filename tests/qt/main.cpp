/*
 * Runs the tests inside one QApplication, which widgets need, and drops the backend before that is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/forms/backend.h"
#include "platform/forms/forms.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  int rc = RUN_ALL_TESTS();
  forms::Application().set_backend(nullptr);
  return rc;
}
