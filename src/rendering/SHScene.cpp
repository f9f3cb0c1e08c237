/*
 * Sizes a new scene to the director's view size at the moment it is made.
 */
#include "rendering/SHScene.hpp"

#include "rendering/SHDirector.hpp"

SHScene::SHScene() { setContentSize(SHDirector::sharedDirector().winSize()); }
