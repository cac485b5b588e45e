<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AiChatView</name>
    <message>
        <source>尚未设置接口地址或 API 密钥</source>
        <translation>No API address or API key set yet</translation>
    </message>
    <message>
        <source>前往设置</source>
        <translation>Open settings</translation>
    </message>
    <message>
        <source>前往 AI 助手设置</source>
        <translation>Open AI assistant settings</translation>
    </message>
    <message>
        <source>AI正在思考中...</source>
        <translation>AI is thinking...</translation>
    </message>
    <message>
        <source>没有可询问的文字</source>
        <translation>No text to ask about</translation>
    </message>
    <message>
        <source>用户</source>
        <translation>User</translation>
    </message>
    <message>
        <source>AI助手</source>
        <translation>AI assistant</translation>
    </message>
    <message>
        <source>抱歉，发生错误：</source>
        <translation>Sorry, an error occurred: </translation>
    </message>
    <message>
        <source>您好！我是AI助手，有什么可以帮您的吗？</source>
        <translation>Hello! I am the AI assistant. How can I help you?</translation>
    </message>
</context>
<context>
    <name>ChatBubble</name>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
</context>
<context>
    <name>ChatComposer</name>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>输入消息</source>
        <translation>Type a message</translation>
    </message>
    <message>
        <source>询问所选内容</source>
        <translation>Ask about selection</translation>
    </message>
    <message>
        <source>把阅读器中选中的文字（没有选中时为当前页）作为引用放进问题</source>
        <translation>Quote the text selected in the reader (the current page when nothing is selected) in the question</translation>
    </message>
</context>
<context>
    <name>ChatMessageList</name>
    <message>
        <source>对话</source>
        <translation>Conversation</translation>
    </message>
</context>
<context>
    <name>ColorPicker</name>
    <message>
        <source>黄色</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>橙色</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>红色</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>粉色</source>
        <translation>Pink</translation>
    </message>
    <message>
        <source>绿色</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>蓝色</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>紫色</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>棕色</source>
        <translation>Brown</translation>
    </message>
    <message>
        <source>灰色</source>
        <translation>Grey</translation>
    </message>
    <message>
        <source>黑色</source>
        <translation>Black</translation>
    </message>
</context>
<context>
    <name>CustomPdfViewer</name>
    <message>
        <source>找不到文件：</source>
        <translation>File not found: </translation>
    </message>
    <message>
        <source>无法读取文件：</source>
        <translation>Cannot read file: </translation>
    </message>
</context>
<context>
    <name>CustomTextSelectionControls</name>
    <message>
        <source>选择工具栏</source>
        <translation>Selection toolbar</translation>
    </message>
    <message>
        <source>高亮</source>
        <translation>Highlight</translation>
    </message>
    <message>
        <source>下划线</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>删除线</source>
        <translation>Strikethrough</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>翻译</source>
        <translation>Translate</translation>
    </message>
</context>
<context>
    <name>DrawingButton</name>
    <message>
        <source>马克笔</source>
        <translation>Marker</translation>
    </message>
    <message>
        <source>形状</source>
        <translation>Shape</translation>
    </message>
    <message>
        <source>钢笔</source>
        <translation>Pen</translation>
    </message>
</context>
<context>
    <name>DrawingToolGroup</name>
    <message>
        <source>手型</source>
        <translation>Hand</translation>
    </message>
    <message>
        <source>高亮</source>
        <translation>Highlight</translation>
    </message>
    <message>
        <source>下划线</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>删除线</source>
        <translation>Strikethrough</translation>
    </message>
    <message>
        <source>橡皮擦</source>
        <translation>Eraser</translation>
    </message>
    <message>
        <source>套索</source>
        <translation>Lasso</translation>
    </message>
    <message>
        <source>文本</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>批注无法加载，绘图已关闭</source>
        <translation>Annotations could not be loaded; drawing is off</translation>
    </message>
</context>
<context>
    <name>DrawingToolMenu</name>
    <message>
        <source>马克笔设置</source>
        <translation>Marker settings</translation>
    </message>
    <message>
        <source>形状设置</source>
        <translation>Shape settings</translation>
    </message>
    <message>
        <source>橡皮擦设置</source>
        <translation>Eraser settings</translation>
    </message>
    <message>
        <source>钢笔设置</source>
        <translation>Pen settings</translation>
    </message>
    <message>
        <source>马克笔粗细: </source>
        <translation>Marker width: </translation>
    </message>
    <message>
        <source>透明度: </source>
        <translation>Opacity: </translation>
    </message>
    <message>
        <source>边框粗细: </source>
        <translation>Border width: </translation>
    </message>
    <message>
        <source>填充透明度: </source>
        <translation>Fill opacity: </translation>
    </message>
    <message>
        <source>边框颜色:</source>
        <translation>Border colour:</translation>
    </message>
    <message>
        <source>填充颜色:</source>
        <translation>Fill colour:</translation>
    </message>
    <message>
        <source>橡皮大小: </source>
        <translation>Eraser size: </translation>
    </message>
    <message>
        <source>笔画粗细: </source>
        <translation>Stroke width: </translation>
    </message>
</context>
<context>
    <name>LeftFoldedSidebar</name>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>目录</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>缩略图</source>
        <translation>Thumbnails</translation>
    </message>
    <message>
        <source>上一页</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>当前页</source>
        <translation>Current page</translation>
    </message>
    <message>
        <source>下一页</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>缩小</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>缩放</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>放大</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>双页模式</source>
        <translation>Two-page mode</translation>
    </message>
    <message>
        <source>没有这一页：请输入 1 到 %1 之间的页码</source>
        <translation>No such page: enter a page number from 1 to %1</translation>
    </message>
</context>
<context>
    <name>LinkConfirmDialog</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>跳转</source>
        <translation>Go</translation>
    </message>
    <message>
        <source>要打开此链接吗？</source>
        <translation>Open this link?</translation>
    </message>
    <message>
        <source>是否要前往以下位置？</source>
        <translation>Do you want to go to this location?</translation>
    </message>
</context>
<context>
    <name>MarkdownFileRead</name>
    <message>
        <source>文件不存在</source>
        <translation>The file does not exist</translation>
    </message>
    <message>
        <source>这是一个文件夹，不是文件</source>
        <translation>This is a folder, not a file</translation>
    </message>
    <message>
        <source>文件太大（%1 MB），最多可显示 %2 MB</source>
        <translation>The file is too large (%1 MB); at most %2 MB can be shown</translation>
    </message>
    <message>
        <source>文件太大，最多可显示 %1 MB</source>
        <translation>The file is too large; at most %1 MB can be shown</translation>
    </message>
    <message>
        <source>文件不是有效的 UTF-8 文本</source>
        <translation>The file is not valid UTF-8 text</translation>
    </message>
</context>
<context>
    <name>MarkdownImage</name>
    <message>
        <source>无法加载图片: </source>
        <translation>Cannot load image: </translation>
    </message>
    <message>
        <source>图片不存在: </source>
        <translation>Image not found: </translation>
    </message>
    <message>
        <source>图片加载失败</source>
        <translation>Image failed to load</translation>
    </message>
</context>
<context>
    <name>MarkdownTextBrowser</name>
    <message>
        <source>Markdown 文档</source>
        <translation>Markdown document</translation>
    </message>
    <message>
        <source>无法加载图片: </source>
        <translation>Cannot load image: </translation>
    </message>
</context>
<context>
    <name>MarkdownViewer</name>
    <message>
        <source>正在加载</source>
        <translation>Loading</translation>
    </message>
    <message>
        <source>刷新</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>加载Markdown文件时出错</source>
        <translation>Error loading the Markdown file</translation>
    </message>
    <message>
        <source>滚动到顶部</source>
        <translation>Scroll to top</translation>
    </message>
    <message>
        <source>滚动到底部</source>
        <translation>Scroll to bottom</translation>
    </message>
    <message>
        <source>无法加载文件: %1
错误: %2</source>
        <translation>Cannot load file: %1
Error: %2</translation>
    </message>
    <message>
        <source>文件不存在: </source>
        <translation>File not found: </translation>
    </message>
    <message>
        <source>不支持的文件类型: </source>
        <translation>Unsupported file type: </translation>
    </message>
    <message>
        <source>无法打开URL: </source>
        <translation>Cannot open URL: </translation>
    </message>
    <message>
        <source>打开外部链接</source>
        <translation>Open external link</translation>
    </message>
    <message>
        <source>是否在浏览器中打开链接?
</source>
        <translation>Open the link in your browser?
</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
</context>
<context>
    <name>MarkerOverlayBuilder</name>
    <message>
        <source>%1注释</source>
        <translation>%1 annotation</translation>
    </message>
    <message>
        <source>删除注释</source>
        <translation>Delete annotation</translation>
    </message>
</context>
<context>
    <name>MarkerPainter</name>
    <message>
        <source>高亮</source>
        <translation>Highlight</translation>
    </message>
    <message>
        <source>下划线</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>删除线</source>
        <translation>Strikethrough</translation>
    </message>
</context>
<context>
    <name>MarkupMenu</name>
    <message>
        <source>Solid</source>
        <translation>Solid</translation>
    </message>
    <message>
        <source>Dashed</source>
        <translation>Dashed</translation>
    </message>
    <message>
        <source>Dotted</source>
        <translation>Dotted</translation>
    </message>
    <message>
        <source>Wavy</source>
        <translation>Wavy</translation>
    </message>
</context>
<context>
    <name>Outline</name>
    <message>
        <source>此文档没有目录</source>
        <translation>This document has no table of contents</translation>
    </message>
</context>
<context>
    <name>OutlineRow</name>
    <message>
        <source>收起</source>
        <translation>Collapse</translation>
    </message>
    <message>
        <source>展开</source>
        <translation>Expand</translation>
    </message>
</context>
<context>
    <name>PasswordDialog</name>
    <message>
        <source>密码错误</source>
        <translation>Wrong password</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>此文档受密码保护</source>
        <translation>This document is password protected</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
</context>
<context>
    <name>PdfView</name>
    <message>
        <source>无法显示此文档

%1</source>
        <translation>Cannot display this document

%1</translation>
    </message>
    <message>
        <source>无法打开文档</source>
        <translation>Cannot open the document</translation>
    </message>
    <message>
        <source>文件在打开后被修改或截断，请重新打开</source>
        <translation>The file was changed or truncated after it was opened; please open it again</translation>
    </message>
    <message>
        <source>此页无法显示</source>
        <translation>This page cannot be displayed</translation>
    </message>
</context>
<context>
    <name>RightSidebar</name>
    <message>
        <source>翻译</source>
        <translation>Translate</translation>
    </message>
    <message>
        <source>AI 助手</source>
        <translation>AI assistant</translation>
    </message>
</context>
<context>
    <name>ScrollThumb</name>
    <message>
        <source>页码</source>
        <translation>Page number</translation>
    </message>
</context>
<context>
    <name>SearchBar</name>
    <message>
        <source>搜索 PDF 内容</source>
        <translation>Search PDF content</translation>
    </message>
</context>
<context>
    <name>SearchResultListModel</name>
    <message>
        <source>第 %1 页</source>
        <translation>Page %1</translation>
    </message>
</context>
<context>
    <name>SecondaryPdfViewer</name>
    <message>
        <source>第二个文档</source>
        <translation>Second document</translation>
    </message>
</context>
<context>
    <name>ShapeButton</name>
    <message>
        <source>矩形</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>圆形</source>
        <translation>Circle</translation>
    </message>
    <message>
        <source>直线</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>箭头</source>
        <translation>Arrow</translation>
    </message>
    <message>
        <source>三角形</source>
        <translation>Triangle</translation>
    </message>
    <message>
        <source>星形</source>
        <translation>Star</translation>
    </message>
</context>
<context>
    <name>SplitPdfViewer</name>
    <message>
        <source>关闭分屏</source>
        <translation>Close split view</translation>
    </message>
    <message>
        <source>更换文档</source>
        <translation>Change document</translation>
    </message>
    <message>
        <source>选择第二个文档</source>
        <translation>Choose a second document</translation>
    </message>
    <message>
        <source>选择文档</source>
        <translation>Choose document</translation>
    </message>
    <message>
        <source>请选择要在此区域显示的文档</source>
        <translation>Choose a document to show in this area</translation>
    </message>
    <message>
        <source>支持的格式: PDF, Markdown</source>
        <translation>Supported formats: PDF, Markdown</translation>
    </message>
    <message>
        <source>选择其他文档</source>
        <translation>Choose another document</translation>
    </message>
    <message>
        <source>不支持的文件类型: </source>
        <translation>Unsupported file type: </translation>
    </message>
</context>
<context>
    <name>StrokeWidthSlider</name>
    <message>
        <source>线条粗细: </source>
        <translation>Line width: </translation>
    </message>
</context>
<context>
    <name>TextInputField</name>
    <message>
        <source>输入文字</source>
        <translation>Enter text</translation>
    </message>
    <message>
        <source>输入文字...</source>
        <translation>Enter text...</translation>
    </message>
</context>
<context>
    <name>TextInputOverlay</name>
    <message>
        <source>确定文字</source>
        <translation>Confirm text</translation>
    </message>
    <message>
        <source>取消文字</source>
        <translation>Cancel text</translation>
    </message>
</context>
<context>
    <name>TextSearchView</name>
    <message>
        <source>上一个匹配</source>
        <translation>Previous match</translation>
    </message>
    <message>
        <source>下一个匹配</source>
        <translation>Next match</translation>
    </message>
    <message>
        <source>没有找到匹配项</source>
        <translation>No matches found</translation>
    </message>
    <message>
        <source>搜索进度</source>
        <translation>Search progress</translation>
    </message>
    <message>
        <source>搜索结果</source>
        <translation>Search results</translation>
    </message>
</context>
<context>
    <name>ThumbnailListModel</name>
    <message>
        <source>第 %1 页</source>
        <translation>Page %1</translation>
    </message>
</context>
<context>
    <name>ThumbnailView</name>
    <message>
        <source>缩略图</source>
        <translation>Thumbnails</translation>
    </message>
</context>
<context>
    <name>TopBar</name>
    <message>
        <source>分屏</source>
        <translation>Split view</translation>
    </message>
    <message>
        <source>双页</source>
        <translation>Two pages</translation>
    </message>
</context>
</TS>
