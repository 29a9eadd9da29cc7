#include "engine/effects/GXGrabber.h"

namespace gx {

GXGrabber::GXGrabber() : m_FBO(0), m_oldFBO(0), m_oldClearColor{} {
    glGenFramebuffers(1, &m_FBO);
}

GXGrabber::~GXGrabber() {
    glDeleteFramebuffers(1, &m_FBO);
}

void GXGrabber::beginGrab() {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_oldFBO);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, m_oldClearColor);
    glBindFramebuffer(GL_FRAMEBUFFER, m_FBO);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GXGrabber::endGrab() {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_oldFBO));
    glClearColor(m_oldClearColor[0], m_oldClearColor[1], m_oldClearColor[2], m_oldClearColor[3]);
}

}  // namespace gx
