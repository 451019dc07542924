// The Qt front end's tests share one QApplication on the offscreen platform,
// on a screen of a desktop's size.
#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
  // The offscreen platform's own screen (800 x 600) is smaller than the
  // window's design size, which the program would cut to fit it.
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty() || platform == "offscreen")
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" QV_OFFSCREEN_SCREEN);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
