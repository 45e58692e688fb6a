#include "MainWindowRig.h"

#include "DisplayWidget.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <stdexcept>

// A part left out is refused when the services are built, not met as a null pointer by the
// window later; the displays are DisplayWidgets unless the caller makes its own.
TEST(MainWindowServicesBuilder, RefusesAMissingPartAndMakesDisplayWidgets)
{
    MainWindowRig rig;
    MainWindowServicesBuilder builder(rig.video, rig.images, rig.metrics);
    EXPECT_THROW(builder.build(), std::logic_error);
    builder.imaging(rig.fileAccess, rig.counter);
    EXPECT_THROW(builder.build(), std::logic_error);
    builder.operatorFacing(rig.messageBox, rig.sleeper, rig.chooser, rig.saveDialog);
    const MainWindowServices services = builder.build();
    EXPECT_EQ(services.images[3], &rig.images[3]);
    EXPECT_EQ(services.saveDialog, &rig.saveDialog);
    QWidget parent;
    EXPECT_NE(dynamic_cast<DisplayWidget*>(services.createDisplay(0, &parent)), nullptr);
}
