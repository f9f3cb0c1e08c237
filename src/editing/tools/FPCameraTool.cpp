/*
 * Pans the camera so that the plan point under the start of the pan stays under the finger, using
 * the translation measured on the screen.
 */
#include "editing/tools/FPCameraTool.hpp"

#include "editing/tools/FPEditorHost.hpp"
#include "rendering/KTOpenGLCamera.hpp"

bool FPCameraTool::began(const FPPanStart& start)
{
    start_ = start;
    return true;
}

void FPCameraTool::moved(const KTVector2& translationScreen, const QVVector2& translationOpenGL)
{
    KTOpenGLCamera* camera = host_.screenCamera();
    if (!camera)
        return;
    const CGSize view = camera->viewportSize();
    const KTVector2 finger(start_.screenPoint.x + translationScreen.x(), start_.screenPoint.y + translationScreen.y());
    const double zoom = camera->zoom();
    // The camera position is the start point minus the finger's offset from the view centre
    // divided by zoom; for example, width 800, finger x 500 and zoom 2 put it 50 units left of
    // that point.
    camera->setCameraPosition(KTVector2(start_.openGLPoint.x - (finger.x() - view.width / 2) / zoom,
                                        start_.openGLPoint.y - (finger.y() - view.height / 2) / zoom));
}
