/*
 * Redirects drawing into a texture through a frame buffer of its own. beginGrab saves the bound
 * frame buffer and the clear colour, attaches the texture and clears to transparent black. endGrab
 * restores both. Calls must therefore pair: a second beginGrab before endGrab would overwrite what
 * was saved.
 */
#include "engine/effects/GXGrabber.h"

#include "engine/textures/GXTexture2D.h"

namespace gx {

GXGrabber::GXGrabber() : m_FBO(0), m_oldFBO(0), m_oldClearColor{}
{
    glGenFramebuffers(1, &m_FBO);
}

GXGrabber::~GXGrabber()
{
    glDeleteFramebuffers(1, &m_FBO);
}

void GXGrabber::beginGrab(GXTexture2D* pTexture)
{
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_oldFBO);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, m_oldClearColor);
    glBindFramebuffer(GL_FRAMEBUFFER, m_FBO);
    // Without its texture the frame buffer is incomplete and what is drawn is lost.
    if (pTexture) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pTexture->getName(), 0);
    }
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GXGrabber::endGrab(GXTexture2D*)
{
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_oldFBO));
    glClearColor(m_oldClearColor[0], m_oldClearColor[1], m_oldClearColor[2], m_oldClearColor[3]);
}

}  // namespace gx
