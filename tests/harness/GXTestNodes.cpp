/*
 * Draws a solid rectangle for tests. create builds and autoreleases a node that holds the colour,
 * and draw fills the node's content size through the engine's position-and-uniform-colour shader,
 * under whatever matrices are current.
 */
#include "tests/harness/GXTestNodes.h"

#include "engine/GXDirector.h"
#include "engine/shaders/GXGLProgram.h"
#include "engine/shaders/GXShaderCache.h"
#include "engine/shaders/gxGLStateCache.h"

namespace gx::test {

GXSolidNode* GXSolidNode::create(const _gxColor3B& color, const GXSize& size)
{
    auto* node = new GXSolidNode(color);
    node->init();
    node->setContentSize(size);
    node->autorelease();
    return node;
}

void GXSolidNode::draw()
{
    GXGLProgram* program = GXShaderCache::sharedShaderCache()->programForKey(kGXShader_Position_uColor);
    program->use();
    program->setUniformsForBuiltins();
    // Colour bytes become 0 to 1 floats, so 255 gives 1.0. Alpha is fixed at 1.
    program->setUniformFloat4(glGetUniformLocation(program->getProgram(), "u_color"), m_tColor.r / 255.0f,
                              m_tColor.g / 255.0f, m_tColor.b / 255.0f, 1.0f);
    gxGLEnableVertexAttribs(kGXVertexAttribFlag_Position);
    const GXSize& size = getContentSize();
    // The four corners in strip order (bottom-left, bottom-right, top-left, top-right) make two
    // triangles covering (0, 0) to the content size.
    const GLfloat vertices[] = {0, 0, size.width, 0, 0, size.height, size.width, size.height};
    glVertexAttribPointer(kGXVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Counted like the engine's own draws.
    g_uDrawCalls++;
}

}  // namespace gx::test
