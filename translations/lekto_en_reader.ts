<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AiChatView</name>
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
    <message>
        <source>尚未设置接口地址和 API 密钥</source>
        <translation>No API address and no API key set yet</translation>
    </message>
    <message>
        <source>尚未设置接口地址</source>
        <translation>No API address set yet</translation>
    </message>
    <message>
        <source>尚未设置 API 密钥</source>
        <translation>No API key set yet</translation>
    </message>
    <message>
        <source>API 密钥未存入系统钥匙串：%1</source>
        <translation>The API key is not in the system keychain: %1</translation>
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
    <name>DocumentSession</name>
    <message>
        <source>无法打开文档</source>
        <translation>Cannot open the document</translation>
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
    <name>FileItem</name>
    <message>
        <source>Alt+上/下 移动</source>
        <translation>Alt+Up/Down to move</translation>
    </message>
    <message numerus="yes">
        <source>%n 页</source>
        <translation>
            <numerusform>%n page</numerusform>
            <numerusform>%n pages</numerusform>
        </translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>FormScreenFrame</name>
    <message>
        <source>文件已存在</source>
        <translation>File already exists</translation>
    </message>
    <message>
        <source>“%1”已存在，要替换它吗？</source>
        <translation>“%1” already exists. Do you want to replace it?</translation>
    </message>
    <message>
        <source>请选择保存位置</source>
        <translation>Please choose where to save</translation>
    </message>
    <message>
        <source>请输入输出文件名</source>
        <translation>Please enter an output file name</translation>
    </message>
    <message>
        <source>文件名不能包含“/”</source>
        <translation>The file name cannot contain “/”</translation>
    </message>
    <message>
        <source>输出文件已存在：%1</source>
        <translation>The output file already exists: %1</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>Choose file</translation>
    </message>
    <message>
        <source>请选择 PDF 文件</source>
        <translation>Please choose a PDF file</translation>
    </message>
    <message>
        <source>输出设置</source>
        <translation>Output settings</translation>
    </message>
    <message>
        <source>输出文件名</source>
        <translation>Output file name</translation>
    </message>
    <message>
        <source>保存位置</source>
        <translation>Save location</translation>
    </message>
    <message>
        <source>选择保存位置</source>
        <translation>Choose save location</translation>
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
    <message>
        <source>总页数</source>
        <translation>Page count</translation>
    </message>
    <message>
        <source>页面配色</source>
        <translation>Page colours</translation>
    </message>
    <message>
        <source>页面配色：%1</source>
        <translation>Page colours: %1</translation>
    </message>
    <message>
        <source>无法保存设置: %1</source>
        <translation>Could not save the settings: %1</translation>
    </message>
    <message>
        <source>批注</source>
        <translation>Comments</translation>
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
    <name>PDFExtractScreen</name>
    <message>
        <source>PDF 分割</source>
        <translation>Split PDF</translation>
    </message>
    <message>
        <source>PDF 页面提取</source>
        <translation>Extract PDF pages</translation>
    </message>
    <message>
        <source>页面预览</source>
        <translation>Page preview</translation>
    </message>
    <message>
        <source>开始提取</source>
        <translation>Extract</translation>
    </message>
    <message>
        <source>页面范围</source>
        <translation>Page range</translation>
    </message>
    <message>
        <source>请输入页面范围，如 1,3,5-7</source>
        <translation>Enter a page range, e.g. 1,3,5-7</translation>
    </message>
    <message>
        <source>支持单个页码、多个页码和页码范围，用逗号分隔</source>
        <translation>Single pages, several pages and page ranges, separated by commas</translation>
    </message>
    <message>
        <source>页面范围错误</source>
        <translation>Page range error</translation>
    </message>
    <message>
        <source>每个范围一个文件</source>
        <translation>One file per range</translation>
    </message>
    <message>
        <source>请输入输出文件名</source>
        <translation>Please enter an output file name</translation>
    </message>
    <message>
        <source>_提取.pdf</source>
        <translation>_extracted.pdf</translation>
    </message>
    <message>
        <source>请选择保存位置</source>
        <translation>Please choose where to save</translation>
    </message>
</context>
<context>
    <name>OlderNotesOffer</name>
    <message>
        <source>旧版本的批注</source>
        <translation>Notes of an Earlier Version</translation>
    </message>
    <message>
        <source>发现此文档旧版本的批注，是否载入？</source>
        <translation>Notes were found for an earlier version of this document. Load them?</translation>
    </message>
    <message>
        <source>载入</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PDFMergeScreen</name>
    <message>
        <source>PDF 合并</source>
        <translation>Merge PDF</translation>
    </message>
    <message>
        <source>PDF 文件合并</source>
        <translation>Merge PDF files</translation>
    </message>
    <message>
        <source>开始合并</source>
        <translation>Merge</translation>
    </message>
    <message>
        <source>合并.pdf</source>
        <translation>merged.pdf</translation>
    </message>
    <message>
        <source>文件列表</source>
        <translation>File list</translation>
    </message>
    <message>
        <source>添加文件</source>
        <translation>Add files</translation>
    </message>
    <message>
        <source>合并设置</source>
        <translation>Merge settings</translation>
    </message>
    <message>
        <source>输出文件名</source>
        <translation>Output file name</translation>
    </message>
    <message>
        <source>请输入输出文件名</source>
        <translation>Please enter an output file name</translation>
    </message>
    <message>
        <source>保存位置</source>
        <translation>Save location</translation>
    </message>
    <message>
        <source>选择保存位置</source>
        <translation>Choose save location</translation>
    </message>
    <message>
        <source>文件信息</source>
        <translation>File information</translation>
    </message>
    <message>
        <source>总文件数</source>
        <translation>Total files</translation>
    </message>
    <message>
        <source>总页数</source>
        <translation>Total pages</translation>
    </message>
    <message>
        <source>总大小</source>
        <translation>Total size</translation>
    </message>
    <message>
        <source>预计合并后大小</source>
        <translation>Estimated merged size</translation>
    </message>
    <message numerus="yes">
        <source>%n 个文件</source>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 页</source>
        <translation>
            <numerusform>%n page</numerusform>
            <numerusform>%n pages</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PDFToolsScreen</name>
    <message>
        <source>所有工具</source>
        <translation>All tools</translation>
    </message>
    <message>
        <source>转换工具</source>
        <translation>Conversion tools</translation>
    </message>
    <message>
        <source>编辑工具</source>
        <translation>Editing tools</translation>
    </message>
    <message>
        <source>安全工具</source>
        <translation>Security tools</translation>
    </message>
    <message>
        <source>PDF 工具</source>
        <translation>PDF tools</translation>
    </message>
    <message>
        <source>管理您的 PDF 文件，轻松高效</source>
        <translation>Manage your PDF files, quickly and easily</translation>
    </message>
    <message>
        <source>常用工具</source>
        <translation>Common tools</translation>
    </message>
    <message>
        <source>PDF 转换</source>
        <translation>Convert PDF</translation>
    </message>
    <message>
        <source>将 PDF 文件转换为其他格式，或将其他格式转换为 PDF</source>
        <translation>Convert PDF files to other formats, or other formats to PDF</translation>
    </message>
    <message>
        <source>支持多种格式</source>
        <translation>Many formats</translation>
    </message>
    <message>
        <source>PDF 合并</source>
        <translation>Merge PDF</translation>
    </message>
    <message>
        <source>将多个 PDF 文件合并为一个文档，可调整顺序</source>
        <translation>Combine several PDF files into one document, in any order</translation>
    </message>
    <message>
        <source>支持拖放排序</source>
        <translation>Reorder by drag and drop</translation>
    </message>
    <message>
        <source>PDF 分割</source>
        <translation>Split PDF</translation>
    </message>
    <message>
        <source>将 PDF 文件分割为多个独立文档，可按页码或范围</source>
        <translation>Split a PDF file into separate documents by pages or ranges</translation>
    </message>
    <message>
        <source>支持多种分割方式</source>
        <translation>Several ways to split</translation>
    </message>
    <message>
        <source>PDF 转 Word</source>
        <translation>PDF to Word</translation>
    </message>
    <message>
        <source>将 PDF 文件转换为可编辑的 Word 文档</source>
        <translation>Convert PDF files into editable Word documents</translation>
    </message>
    <message>
        <source>保留原始格式</source>
        <translation>Keeps the original formatting</translation>
    </message>
    <message>
        <source>PDF 转 Excel</source>
        <translation>PDF to Excel</translation>
    </message>
    <message>
        <source>将 PDF 表格转换为可编辑的 Excel 电子表格</source>
        <translation>Convert PDF tables into editable Excel spreadsheets</translation>
    </message>
    <message>
        <source>自动识别表格</source>
        <translation>Detects tables automatically</translation>
    </message>
    <message>
        <source>PDF 转 PPT</source>
        <translation>PDF to PPT</translation>
    </message>
    <message>
        <source>将 PDF 文件转换为可编辑的 PowerPoint 演示文稿</source>
        <translation>Convert PDF files into editable PowerPoint presentations</translation>
    </message>
    <message>
        <source>保留幻灯片布局</source>
        <translation>Keeps the slide layout</translation>
    </message>
    <message>
        <source>PDF 压缩</source>
        <translation>Compress PDF</translation>
    </message>
    <message>
        <source>减小 PDF 文件大小，保持适当的质量</source>
        <translation>Make PDF files smaller while keeping good quality</translation>
    </message>
    <message>
        <source>多级压缩选项</source>
        <translation>Several compression levels</translation>
    </message>
    <message>
        <source>页面编辑</source>
        <translation>Edit pages</translation>
    </message>
    <message>
        <source>旋转、删除或重新排序 PDF 文件中的页面</source>
        <translation>Rotate, delete or reorder the pages of a PDF file</translation>
    </message>
    <message>
        <source>批量处理页面</source>
        <translation>Many pages at once</translation>
    </message>
    <message>
        <source>识别扫描文档中的文本，使其可搜索和编辑</source>
        <translation>Recognise the text of scanned documents to make it searchable and editable</translation>
    </message>
    <message>
        <source>支持多种语言</source>
        <translation>Many languages</translation>
    </message>
    <message>
        <source>PDF 加密</source>
        <translation>Encrypt PDF</translation>
    </message>
    <message>
        <source>使用密码保护 PDF 文件，限制查看或编辑</source>
        <translation>Protect PDF files with a password and limit viewing or editing</translation>
    </message>
    <message>
        <source>高级加密选项</source>
        <translation>Advanced encryption options</translation>
    </message>
    <message>
        <source>PDF 解密</source>
        <translation>Decrypt PDF</translation>
    </message>
    <message>
        <source>移除 PDF 文件的密码保护和使用限制</source>
        <translation>Remove the password protection and restrictions of PDF files</translation>
    </message>
    <message>
        <source>需要授权密码</source>
        <translation>Password required</translation>
    </message>
    <message>
        <source>PDF 水印</source>
        <translation>Watermark PDF</translation>
    </message>
    <message>
        <source>为 PDF 文件添加文本或图像水印，保护文档版权</source>
        <translation>Add a text or image watermark to PDF files to protect your copyright</translation>
    </message>
    <message>
        <source>自定义水印样式</source>
        <translation>Custom watermark styles</translation>
    </message>
</context>
<context>
    <name>PageEditGrid</name>
    <message>
        <source>第 %1 页</source>
        <translation>Page %1</translation>
    </message>
    <message>
        <source>已选中</source>
        <translation>selected</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>PageEditScreen</name>
    <message>
        <source>页面编辑</source>
        <translation>Edit pages</translation>
    </message>
    <message>
        <source>页面预览</source>
        <translation>Page preview</translation>
    </message>
    <message>
        <source>单击选择，按住 Ctrl 或 Shift 多选，拖动调整顺序；方向键移动，空格选择，Ctrl+←/→ 移动页面，[ 和 ] 旋转，Delete 删除</source>
        <translation>Click to select, hold Ctrl or Shift to select several, drag to reorder; arrow keys move, Space selects, Ctrl+←/→ moves pages, [ and ] rotate, Delete removes</translation>
    </message>
    <message>
        <source>开始处理</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>向左旋转</source>
        <translation>Rotate left</translation>
    </message>
    <message>
        <source>逆时针旋转 90°（[）</source>
        <translation>Rotate 90° anticlockwise ([)</translation>
    </message>
    <message>
        <source>向右旋转</source>
        <translation>Rotate right</translation>
    </message>
    <message>
        <source>顺时针旋转 90°（]）</source>
        <translation>Rotate 90° clockwise (])</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>删除选中的页面（Delete）</source>
        <translation>Delete the selected pages (Delete)</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>选择所有页面（Ctrl+A）</source>
        <translation>Select every page (Ctrl+A)</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>恢复原来的页面、顺序和方向</source>
        <translation>Bring back the original pages, order and orientation</translation>
    </message>
    <message>
        <source>页面与顺序</source>
        <translation>Pages and order</translation>
    </message>
    <message>
        <source>页面顺序</source>
        <translation>Page order</translation>
    </message>
    <message>
        <source>如 3,1,2,4-；未列出的页面将被删除</source>
        <translation>e.g. 3,1,2,4-; pages not listed are deleted</translation>
    </message>
    <message>
        <source>要旋转的页面，如 1,3</source>
        <translation>Pages to rotate, e.g. 1,3</translation>
    </message>
    <message>
        <source>页面错误</source>
        <translation>Page error</translation>
    </message>
    <message>
        <source>_已编辑.pdf</source>
        <translation>_edited.pdf</translation>
    </message>
    <message>
        <source>不能删除所有页面</source>
        <translation>Not every page can be deleted</translation>
    </message>
</context>
<context>
    <name>PageEditViewModel</name>
    <message>
        <source>顺时针旋转 90°</source>
        <translation>Rotated 90° clockwise</translation>
    </message>
    <message>
        <source>旋转 180°</source>
        <translation>Rotated 180°</translation>
    </message>
    <message>
        <source>逆时针旋转 90°</source>
        <translation>Rotated 90° anticlockwise</translation>
    </message>
    <message>
        <source>至少保留一页</source>
        <translation>Keep at least one page</translation>
    </message>
    <message>
        <source>第 %1 页出现了不止一次</source>
        <translation>Page %1 appears more than once</translation>
    </message>
    <message>
        <source>第 %1 页已删除</source>
        <translation>Page %1 has been deleted</translation>
    </message>
</context>
<context>
    <name>PagePreviewCard</name>
    <message>
        <source>第 %1 页</source>
        <translation>Page %1</translation>
    </message>
</context>
<context>
    <name>PageBitmapPainter</name>
    <message>
        <source>此页无法显示</source>
        <translation>This page cannot be displayed</translation>
    </message>
</context>
<context>
    <name>PageRecognition</name>
    <message>
        <source>未安装文字识别所需的语言（中文或英文）</source>
        <translation>The languages that text recognition needs (Chinese or English) are not installed</translation>
    </message>
</context>
<context>
    <name>PageSelection</name>
    <message>
        <source>无法识别: %1</source>
        <translation>Not understood: %1</translation>
    </message>
    <message>
        <source>页码超出范围: %1（共 %2 页）</source>
        <translation>Page out of range: %1 (the document has %2 pages)</translation>
    </message>
    <message>
        <source>没有选择任何页面</source>
        <translation>No pages selected</translation>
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
    <name>PathChooserField</name>
    <message>
        <source>PDF 文件 (*.pdf *.PDF)</source>
        <translation>PDF files (*.pdf *.PDF)</translation>
    </message>
    <message>
        <source>选择保存位置</source>
        <translation>Choose save location</translation>
    </message>
    <message>
        <source>选择 PDF 文件</source>
        <translation>Choose a PDF file</translation>
    </message>
    <message>
        <source>添加文件</source>
        <translation>Add files</translation>
    </message>
    <message>
        <source>浏览</source>
        <translation>Browse</translation>
    </message>
</context>
<context>
    <name>PdfError</name>
    <message>
        <source>第 %1 页</source>
        <translation>Page %1</translation>
    </message>
    <message>
        <source>文件中没有找到表格</source>
        <translation>No tables were found in the file</translation>
    </message>
    <message>
        <source>文件没有页面</source>
        <translation>The file has no pages</translation>
        <source>无法压缩此文件</source>
        <translation>This file cannot be compressed</translation>
    </message>
    <message>
        <source>磁盘已满</source>
        <translation>The disk is full</translation>
    </message>
    <message>
        <source>文件过大</source>
        <translation>The file is too large</translation>
    </message>
    <message>
        <source>写入失败</source>
        <translation>The write failed</translation>
    </message>
    <message>
        <source>水印不透明度必须大于 0 且不超过 1</source>
        <translation>The watermark opacity must be above 0 and at most 1</translation>
    </message>
    <message>
        <source>页码超出范围：%1（共 %2 页）</source>
        <translation>Page out of range: %1 (the document has %2 pages)</translation>
    </message>
    <message>
        <source>文件在打开后被修改或截断，请重新打开：%1</source>
        <translation>The file was changed or truncated after it was opened; please open it again: %1</translation>
    </message>
    <message>
        <source>此页无法显示</source>
        <translation>This page cannot be displayed</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>内存不足：</source>
        <translation>Out of memory: </translation>
    </message>
    <message>
        <source>第 %1 页已损坏，无法读取</source>
        <translation>Page %1 is damaged and cannot be read</translation>
    </message>
    <message>
        <source>渲染区域为空</source>
        <translation>The area to render is empty</translation>
    </message>
    <message>
        <source>内存不足，无法渲染页面</source>
        <translation>Not enough memory to render the page</translation>
    </message>
    <message>
        <source>内存不足，无法打开 PDF 引擎</source>
        <translation>Not enough memory to start the PDF engine</translation>
    </message>
    <message>
        <source>找不到文件：%1</source>
        <translation>File not found: %1</translation>
    </message>
    <message>
        <source>无法读取文件：%1</source>
        <translation>Cannot read file: %1</translation>
    </message>
    <message>
        <source>不是 PDF 文件：%1</source>
        <translation>Not a PDF file: %1</translation>
    </message>
    <message>
        <source>PDF 文件已损坏，无法打开：%1</source>
        <translation>The PDF file is damaged and cannot be opened: %1</translation>
    </message>
    <message>
        <source>PDF 文件受密码保护：%1</source>
        <translation>The PDF file is password protected: %1</translation>
    </message>
    <message>
        <source>密码错误</source>
        <translation>Wrong password</translation>
    </message>
    <message>
        <source>PDF 文件已损坏，无法读取页面</source>
        <translation>The PDF file is damaged; the page cannot be read</translation>
    </message>
    <message>
        <source>文件已损坏或不完整，无法读取全部页面：%1</source>
        <translation>The file is damaged or incomplete; not all of its pages can be read: %1</translation>
    </message>
    <message>
        <source>内存不足，无法读取此文档</source>
        <translation>Not enough memory to read this document</translation>
    </message>
    <message>
        <source>PDF 文件没有可显示的页面</source>
        <translation>The PDF file has no pages to show</translation>
    </message>
    <message>
        <source>PDF 文件过大或过于复杂，无法打开</source>
        <translation>The PDF file is too large or too complex to open</translation>
    </message>
    <message>
        <source>无效的缩放比例</source>
        <translation>Invalid zoom factor</translation>
    </message>
    <message>
        <source>页码超出范围：%1</source>
        <translation>Page out of range: %1</translation>
    </message>
    <message>
        <source>不是普通文件：%1</source>
        <translation>Not a regular file: %1</translation>
    </message>
    <message>
        <source>密码错误：%1</source>
        <translation>Wrong password: %1</translation>
    </message>
    <message>
        <source>无法加载文字识别语言: %1</source>
        <translation>Cannot load the text recognition languages: %1</translation>
    </message>
    <message>
        <source>请选择识别语言</source>
        <translation>Please choose a recognition language</translation>
    </message>
    <message>
        <source>未安装文字识别语言: %1（已安装: %2）</source>
        <translation>Text recognition language not installed: %1 (installed: %2)</translation>
    </message>
    <message>
        <source>文字识别失败</source>
        <translation>Text recognition failed</translation>
    </message>
    <message>
        <source>找不到文字识别的字体文件</source>
        <translation>The font file for text recognition is missing</translation>
    </message>
    <message>
        <source>第 %1 页无法添加文字层</source>
        <translation>Cannot add the text layer to page %1</translation>
    </message>
    <message>
        <source>无法生成水印</source>
        <translation>Cannot create the watermark</translation>
    </message>
    <message>
        <source>内存不足</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>无法写入输出文件：%1</source>
        <translation>Cannot write the output file: %1</translation>
    </message>
    <message>
        <source>第 %1 页无法复制</source>
        <translation>Page %1 cannot be copied</translation>
    </message>
    <message>
        <source>第 %1 页的链接无法复制</source>
        <translation>The links of page %1 cannot be copied</translation>
    </message>
    <message>
        <source>无法写入目录</source>
        <translation>Cannot write the table of contents</translation>
    </message>
    <message>
        <source>无法提取页面：%1</source>
        <translation>Cannot extract pages: %1</translation>
    </message>
    <message>
        <source>第 %1 页无法旋转</source>
        <translation>Page %1 cannot be rotated</translation>
    </message>
    <message>
        <source>第 %1 页无法读取</source>
        <translation>Page %1 cannot be read</translation>
    </message>
    <message>
        <source>第 %1 页无法添加水印</source>
        <translation>Cannot add the watermark to page %1</translation>
    </message>
    <message>
        <source>无法压缩图像</source>
        <translation>Cannot compress an image</translation>
    </message>
    <message>
        <source>第 %1 页无法转换</source>
        <translation>Page %1 cannot be converted</translation>
    </message>
    <message>
        <source>请输入输出文件名</source>
        <translation>Please enter an output file name</translation>
    </message>
    <message>
        <source>输出文件不能是输入文件：%1</source>
        <translation>The output file cannot be the input file: %1</translation>
    </message>
    <message>
        <source>输出文件已存在：%1</source>
        <translation>The output file already exists: %1</translation>
    </message>
    <message>
        <source>输出位置不是普通文件：%1</source>
        <translation>The output location is not a regular file: %1</translation>
    </message>
    <message>
        <source>保存位置不存在：%1</source>
        <translation>The save location does not exist: %1</translation>
    </message>
    <message>
        <source>无法写入保存位置：%1</source>
        <translation>Cannot write to the save location: %1</translation>
    </message>
    <message>
        <source>密码过长（最多 127 个字节）</source>
        <translation>The password is too long (at most 127 bytes)</translation>
    </message>
    <message>
        <source>无法写入输出文件</source>
        <translation>Cannot write the output file</translation>
    </message>
    <message>
        <source>请添加要合并的文件</source>
        <translation>Please add the files to merge</translation>
    </message>
    <message>
        <source>没有选择任何页面</source>
        <translation>No pages selected</translation>
    </message>
    <message>
        <source>页码超出范围: %1（共 %2 页）</source>
        <translation>Page out of range: %1 (the document has %2 pages)</translation>
    </message>
    <message>
        <source>旋转角度必须是 90 的倍数</source>
        <translation>The rotation must be a multiple of 90 degrees</translation>
    </message>
    <message>
        <source>请输入密码</source>
        <translation>Please enter a password</translation>
    </message>
    <message>
        <source>此文件没有加密：%1</source>
        <translation>This file is not encrypted: %1</translation>
    </message>
    <message>
        <source>请输入水印文字</source>
        <translation>Please enter the watermark text</translation>
    </message>
    <message>
        <source>水印文字过长（最多 %1 个字符）</source>
        <translation>The watermark text is too long (at most %1 characters)</translation>
    </message>
    <message>
        <source>水印字号必须在 4 到 400 之间</source>
        <translation>The watermark font size must be between 4 and 400</translation>
    </message>
    <message>
        <source>分辨率必须在 10 到 1200 之间</source>
        <translation>The resolution must be between 10 and 1200</translation>
    </message>
    <message>
        <source>第 %1 页无法保存为图像</source>
        <translation>Page %1 cannot be saved as an image</translation>
    </message>
    <message>
        <source>不能删除所有页面</source>
        <translation>Cannot delete every page</translation>
    </message>
    <message>
        <source>新顺序必须包含每一页，且每页只出现一次</source>
        <translation>The new order must contain every page exactly once</translation>
    </message>
    <message>
        <source>无法读取第 %1 页的批注</source>
        <translation>Cannot read the annotations of page %1</translation>
    </message>
    <message>
        <source>批注所在的第 %1 页不在文档中（共 %2 页）</source>
        <translation>Page %1 of an annotation is not in the document (%2 pages)</translation>
    </message>
    <message>
        <source>无法在第 %1 页添加批注</source>
        <translation>Cannot add an annotation on page %1</translation>
    </message>
    <message>
        <source>这本书还没有批注：%1</source>
        <translation>This book has no annotations yet: %1</translation>
    </message>
    <message>
        <source>无法读取批注文件：%1</source>
        <translation>Cannot read the annotation file %1</translation>
    </message>
    <message>
        <source>无法读取：%1</source>
        <translation>Cannot read %1</translation>
    </message>
    <message>
        <source>无法生成第 %1 页的文字批注</source>
        <translation>Cannot draw the text annotation on page %1</translation>
    </message>
    <message>
        <source>XFDF 中有不是数字的坐标：%1</source>
        <translation>The XFDF file has a coordinate that is not a number: %1</translation>
    </message>
    <message>
        <source>XFDF 中的第 %1 页在文档中不存在</source>
        <translation>Page %1 named in the XFDF file is not in the document</translation>
    </message>
    <message>
        <source>XFDF 文件格式不正确：%1</source>
        <translation>The XFDF file is not well-formed: %1</translation>
    </message>
    <message>
        <source>这不是 XFDF 文件</source>
        <translation>This is not an XFDF file</translation>
    </message>
    <message>
        <source>XFDF 中有未知的元素：%1</source>
        <translation>The XFDF file has an unknown element: %1</translation>
    </message>
</context>
<context>
    <name>PdfToolForm</name>
    <message>
        <source>PDF 转 Excel</source>
        <translation>PDF to Excel</translation>
    </message>
    <message>
        <source>Excel 工作簿 (.xlsx)</source>
        <translation>Excel workbook (.xlsx)</translation>
    </message>
    <message>
        <source>PDF 转 PPT</source>
        <translation>PDF to PowerPoint</translation>
    </message>
    <message>
        <source>PowerPoint 演示文稿 (.pptx)</source>
        <translation>PowerPoint presentation (.pptx)</translation>
        <source>未填写权限密码，已设置一个随机的权限密码，所选限制在其他阅读器中同样有效</source>
        <translation>No permissions password was given, so a random one was set: the chosen restrictions hold in other readers too</translation>
    </message>
    <message>
        <source>文件已无法再压缩</source>
        <translation>The file cannot be made any smaller</translation>
    </message>
    <message>
        <source>选项</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>PDF 压缩</source>
        <translation>Compress PDF</translation>
    </message>
    <message>
        <source>开始压缩</source>
        <translation>Compress</translation>
    </message>
    <message>
        <source>_压缩</source>
        <translation>_compressed</translation>
    </message>
    <message>
        <source>压缩级别</source>
        <translation>Compression level</translation>
    </message>
    <message>
        <source>轻度</source>
        <translation>Light</translation>
    </message>
    <message>
        <source>标准</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>强力</source>
        <translation>Strong</translation>
    </message>
    <message>
        <source>强力压缩会把高于 150 dpi 的图像缩小并存为 JPEG</source>
        <translation>Strong compression scales images above 150 dpi down and stores them as JPEG</translation>
    </message>
    <message>
        <source>大小：%1 → %2</source>
        <translation>Size: %1 → %2</translation>
    </message>
    <message>
        <source>PDF 加密</source>
        <translation>Encrypt PDF</translation>
    </message>
    <message>
        <source>开始加密</source>
        <translation>Encrypt</translation>
    </message>
    <message>
        <source>_加密</source>
        <translation>_encrypted</translation>
    </message>
    <message>
        <source>打开密码</source>
        <translation>Open password</translation>
    </message>
    <message>
        <source>打开文件时需要的密码</source>
        <translation>Password needed to open the file</translation>
    </message>
    <message>
        <source>权限密码</source>
        <translation>Permissions password</translation>
    </message>
    <message>
        <source>修改权限时需要的密码（可留空）</source>
        <translation>Password needed to change permissions (optional)</translation>
    </message>
    <message>
        <source>允许打印</source>
        <translation>Allow printing</translation>
    </message>
    <message>
        <source>允许复制内容</source>
        <translation>Allow copying content</translation>
    </message>
    <message>
        <source>允许修改</source>
        <translation>Allow changes</translation>
    </message>
    <message>
        <source>允许添加注释</source>
        <translation>Allow adding comments</translation>
    </message>
    <message>
        <source>请输入密码</source>
        <translation>Please enter a password</translation>
    </message>
    <message>
        <source>PDF 解密</source>
        <translation>Decrypt PDF</translation>
    </message>
    <message>
        <source>开始解密</source>
        <translation>Decrypt</translation>
    </message>
    <message>
        <source>_已解密</source>
        <translation>_decrypted</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>文件的密码</source>
        <translation>Password of the file</translation>
    </message>
    <message>
        <source>PDF 水印</source>
        <translation>Watermark PDF</translation>
    </message>
    <message>
        <source>添加水印</source>
        <translation>Add watermark</translation>
    </message>
    <message>
        <source>_水印</source>
        <translation>_watermarked</translation>
    </message>
    <message>
        <source>水印文字</source>
        <translation>Watermark text</translation>
    </message>
    <message>
        <source>如：机密</source>
        <translation>e.g. Confidential</translation>
    </message>
    <message>
        <source>字号</source>
        <translation>Font size</translation>
    </message>
    <message>
        <source>灰色</source>
        <translation>Grey</translation>
    </message>
    <message>
        <source>红色</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>蓝色</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>黑色</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>不透明度</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>角度</source>
        <translation>Angle</translation>
    </message>
    <message>
        <source>位置</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>居中</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>左上</source>
        <translation>Top left</translation>
    </message>
    <message>
        <source>右上</source>
        <translation>Top right</translation>
    </message>
    <message>
        <source>左下</source>
        <translation>Bottom left</translation>
    </message>
    <message>
        <source>右下</source>
        <translation>Bottom right</translation>
    </message>
    <message>
        <source>请输入水印文字</source>
        <translation>Please enter the watermark text</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>繁体中文</source>
        <translation>Traditional Chinese</translation>
    </message>
    <message>
        <source>需要密码才能识别此文件</source>
        <translation>This file needs its password to be recognised</translation>
    </message>
    <message>
        <source>开始识别</source>
        <translation>Recognise</translation>
    </message>
    <message>
        <source>识别语言</source>
        <translation>Recognition languages</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>页码范围</source>
        <translation>Page range</translation>
    </message>
    <message>
        <source>如 1-10</source>
        <translation>e.g. 1-10</translation>
    </message>
    <message>
        <source>重新识别</source>
        <translation>Recognise again</translation>
    </message>
    <message>
        <source>已有文字的页面默认保持不变；选中后也重新识别</source>
        <translation>Pages that already have text are left as they are; check this to recognise them again</translation>
    </message>
    <message>
        <source>请选择识别语言</source>
        <translation>Please choose a recognition language</translation>
    </message>
    <message>
        <source>请输入页码范围</source>
        <translation>Please enter a page range</translation>
    </message>
    <message>
        <source>开始转换</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>输出格式</source>
        <translation>Output format</translation>
    </message>
    <message>
        <source>分辨率</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>PDF 转换</source>
        <translation>Convert PDF</translation>
    </message>
    <message>
        <source>Word 文档 (.docx)</source>
        <translation>Word document (.docx)</translation>
    </message>
    <message>
        <source>OpenDocument 文本 (.odt)</source>
        <translation>OpenDocument text (.odt)</translation>
    </message>
    <message>
        <source>PNG 图像（每页一张）</source>
        <translation>PNG images (one per page)</translation>
    </message>
    <message>
        <source>JPEG 图像（每页一张）</source>
        <translation>JPEG images (one per page)</translation>
    </message>
    <message>
        <source>纯文本 (.txt)</source>
        <translation>Plain text (.txt)</translation>
    </message>
    <message>
        <source>PDF 转 Word</source>
        <translation>PDF to Word</translation>
    </message>
    <message>
        <source>页面</source>
        <translation>Pages</translation>
    </message>
</context>
<context>
    <name>PdfView</name>
    <message>
        <source>文件在打开后被修改或截断，请重新打开</source>
        <translation>The file was changed or truncated after it was opened; please open it again</translation>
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
    <name>ScanNoticeBar</name>
    <message>
        <source>识别文字</source>
        <translation>Recognise text</translation>
    </message>
    <message>
        <source>关闭提示</source>
        <translation>Close notice</translation>
    </message>
    <message>
        <source>文字识别</source>
        <translation>Text recognition</translation>
    </message>
    <message>
        <source>此文档是扫描件，没有文字层</source>
        <translation>This document is a scan without a text layer</translation>
    </message>
    <message>
        <source>正在识别文字：第 %1 / %2 页</source>
        <translation>Recognising text: page %1 of %2</translation>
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
    <message>
        <source>共 %1 处</source>
        <translation>%1 found</translation>
    </message>
    <message>
        <source>第 %1 / %2 处</source>
        <translation>Match %1 of %2</translation>
    </message>
    <message>
        <source>第 %1 页仍在识别中</source>
        <translation>Page %1 is still being recognised</translation>
    </message>
    <message>
        <source>第 %1–%2 页仍在识别中</source>
        <translation>Pages %1–%2 are still being recognised</translation>
    </message>
    <message>
        <source>第 %1–%2 页中有 %3 页仍在识别中</source>
        <translation>%3 of pages %1–%2 are still being recognised</translation>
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
    <name>ToolResultBar</name>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>在文件夹中显示</source>
        <translation>Show in folder</translation>
    </message>
    <message>
        <source>进度</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>已完成：%1</source>
        <translation>Done: %1</translation>
    </message>
    <message>
        <source>已完成：%1 个文件，保存在 %2</source>
        <translation>Done: %1 files, saved in %2</translation>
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
<context>
    <name>ViewErrorLabel</name>
    <message>
        <source>无法显示此文档

%1</source>
        <translation>Cannot display this document

%1</translation>
    </message>
</context>
<context>
    <name>AnnotationExportViewModel</name>
    <message>
        <source>批注尚未载入，无法导出</source>
        <translation>The annotations have not been loaded yet, so there is nothing to export</translation>
    </message>
</context>
<context>
    <name>AnnotationExportAction</name>
    <message>
        <source>导出带批注的 PDF…</source>
        <translation>Export PDF with annotations…</translation>
    </message>
</context>
<context>
    <name>AnnotationMenuButton</name>
    <message>
        <source>批注的导入与导出</source>
        <translation>Import and export annotations</translation>
    </message>
</context>
<context>
    <name>AnnotationExportDialog</name>
    <message>
        <source>导出带批注的 PDF</source>
        <translation>Export PDF with annotations</translation>
    </message>
    <message>
        <source>%1 已存在，要替换它吗？</source>
        <translation>%1 already exists. Replace it?</translation>
    </message>
    <message>
        <source>合并到页面</source>
        <translation>Merge into the pages</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>保存到</source>
        <translation>Save to</translation>
    </message>
    <message>
        <source>浏览…</source>
        <translation>Browse…</translation>
    </message>
    <message>
        <source>批注画进页面内容，不再是可编辑的批注，用于不显示批注的阅读器</source>
        <translation>The annotations are drawn into the page content and can no longer be edited, for readers that do not show annotations</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>已导出：%1</source>
        <translation>Exported: %1</translation>
    </message>
    <message>
        <source>PDF 文件 (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
    <message>
        <source>请选择保存位置</source>
        <translation>Choose where to save the copy</translation>
    </message>
</context>
<context>
    <name>CommentPopup</name>
    <message>
        <source>批注</source>
        <translation>Comment</translation>
    </message>
</context>
<context>
    <name>CommentsPanel</name>
    <message>
        <source>此文档没有批注</source>
        <translation>This document has no comments</translation>
    </message>
    <message>
        <source>批注</source>
        <translation>Comments</translation>
    </message>
</context>
<context>
    <name>PdfCommentListModel</name>
    <message>
        <source>第 %1 页</source>
        <translation>Page %1</translation>
    </message>
</context>
<context>
    <name>AnnotationImporter</name>
    <message>
        <source>批注尚未加载，无法导入</source>
        <translation>The annotations are not loaded yet; nothing can be imported</translation>
    </message>
    <message>
        <source>无法导入批注：%1</source>
        <translation>Could not import the annotations: %1</translation>
    </message>
    <message>
        <source>已导入 %1 条批注，%2 条无法导入</source>
        <translation>Imported %1 annotations; %2 could not be imported</translation>
    </message>
    <message>
        <source>已导入 %1 条批注</source>
        <translation>Imported %1 annotations</translation>
    </message>
    <message>
        <source>这些批注已经导入过</source>
        <translation>These annotations were imported before</translation>
    </message>
    <message>
        <source>没有可导入的批注：%1 条不在页面上或无内容</source>
        <translation>Nothing to import: %1 annotations lie off their page or are empty</translation>
    </message>
    <message>
        <source>此文件中没有可导入的批注</source>
        <translation>This file has no annotations to import</translation>
    </message>
    <message>
        <source>无法导出 XFDF：%1</source>
        <translation>Could not export the XFDF file: %1</translation>
    </message>
    <message>
        <source>已导出 %1 条批注</source>
        <translation>Exported %1 annotations</translation>
    </message>
</context>
<context>
    <name>AnnotationTransferActions</name>
    <message>
        <source>导入批注</source>
        <translation>Import annotations</translation>
    </message>
    <message>
        <source>从其他 PDF 导入批注…</source>
        <translation>Import annotations from another PDF…</translation>
    </message>
    <message>
        <source>选择 PDF 文件</source>
        <translation>Choose a PDF file</translation>
    </message>
    <message>
        <source>导入 XFDF…</source>
        <translation>Import XFDF…</translation>
    </message>
    <message>
        <source>导出 XFDF…</source>
        <translation>Export XFDF…</translation>
    </message>
    <message>
        <source>导出 XFDF</source>
        <translation>Export XFDF</translation>
    </message>
    <message>
        <source>选择 XFDF 文件</source>
        <translation>Choose an XFDF file</translation>
    </message>
</context>
<context>
    <name>NotesExportAction</name>
    <message>
        <source>导出笔记</source>
        <translation>Export notes</translation>
    </message>
    <message>
        <source>导出笔记…</source>
        <translation>Export notes…</translation>
    </message>
    <message>
        <source>笔记已导出：%1</source>
        <translation>Notes exported: %1</translation>
    </message>
    <message>
        <source>笔记导出失败：%1</source>
        <translation>Could not export the notes: %1</translation>
    </message>
</context>
</TS>
