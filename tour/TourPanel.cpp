#include "tour/TourPanel.h"

#include "engine/GXDirector.h"
#include "engine/shaders/GXGLProgram.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLStateCache.h"

namespace tour {

using namespace gx;

TourPanel* TourPanel::create(const gxColor3B& color, const GXSize& size)
{
    auto* panel = new TourPanel(color);
    panel->init();
    panel->setContentSize(size);
    panel->autorelease();
    return panel;
}

void TourPanel::draw()
{
    GXGLProgram* program = GXShaderCache::sharedShaderCache()->programForKey(kGXShader_Position_uColor);
    program->use();
    program->setUniformsForBuiltins();
    program->setUniformFloat4(glGetUniformLocation(program->getProgram(), "u_color"), m_color.r / 255.0f,
                              m_color.g / 255.0f, m_color.b / 255.0f, 1.0f);
    gxGLEnableVertexAttribs(kGXVertexAttribFlag_Position);
    const GXSize& size = getContentSize();
    const GLfloat vertices[] = {0, 0, size.width, 0, 0, size.height, size.width, size.height};
    glVertexAttribPointer(kGXVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    g_uDrawCalls++;
}

}  // namespace tour
