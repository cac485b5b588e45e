<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AlertDialog</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>BookCard</name>
    <message>
        <source>找不到文件</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>在文件夹中显示</source>
        <translation>Show in folder</translation>
    </message>
    <message>
        <source>从书架移除</source>
        <translation>Remove from shelf</translation>
    </message>
</context>
<context>
    <name>BookOpener</name>
    <message>
        <source>选择 PDF 文件</source>
        <translation>Choose a PDF file</translation>
    </message>
</context>
<context>
    <name>BookshelfWidget</name>
    <message>
        <source>或将 PDF 文件拖放到这里</source>
        <translation>or drop PDF files here</translation>
    </message>
    <message>
        <source>书架为空，点击右上角添加书籍</source>
        <translation>Your shelf is empty. Click Add at the top right to add books</translation>
    </message>
    <message>
        <source>从书架移除</source>
        <translation>Remove from shelf</translation>
    </message>
    <message>
        <source>从书架移除《%1》？文件和批注仍保留在磁盘上。</source>
        <translation>Remove “%1” from the shelf? The file and its annotations stay on disk.</translation>
    </message>
    <message>
        <source>移除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>不支持的文件格式</source>
        <translation>Unsupported file format</translation>
    </message>
    <message>
        <source>只支持 PDF 文件格式。</source>
        <translation>Only PDF files are supported.</translation>
    </message>
</context>
<context>
    <name>DashboardScreen</name>
    <message>
        <source>同步</source>
        <translation>Sync</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>我的文件</source>
        <translation>My files</translation>
    </message>
    <message>
        <source>排序方式</source>
        <translation>Sort by</translation>
    </message>
    <message>
        <source>%1，升序</source>
        <translation>%1, ascending</translation>
    </message>
    <message>
        <source>%1，降序</source>
        <translation>%1, descending</translation>
    </message>
</context>
<context>
    <name>DashboardViewModel</name>
    <message>
        <source>书架数据无法读取，原内容已保存为 %1</source>
        <translation>The shelf data could not be read; its contents were saved as %1</translation>
    </message>
    <message>
        <source>书架数据无法读取，原内容仍在 %1</source>
        <translation>The shelf data could not be read; its contents are still in %1</translation>
    </message>
    <message>
        <source>无法保存书架：%1</source>
        <translation>Could not save the shelf: %1</translation>
    </message>
</context>
<context>
    <name>ImportFeedback</name>
    <message>
        <source>添加失败</source>
        <translation>Could not add</translation>
    </message>
    <message>
        <source>《%1》已经存在于书架中。</source>
        <translation>“%1” is already on the shelf.</translation>
    </message>
    <message>
        <source>无法读取文件: %1</source>
        <translation>Cannot read the file: %1</translation>
    </message>
    <message>
        <source>不是 PDF 文件: %1</source>
        <translation>Not a PDF file: %1</translation>
    </message>
</context>
<context>
    <name>NavigationRail</name>
    <message>
        <source>PDF 工具</source>
        <translation>PDF tools</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
</context>
<context>
    <name>NewTabbedViewController</name>
    <message>
        <source>主页</source>
        <translation>Home</translation>
    </message>
</context>
<context>
    <name>SettingsScreen</name>
    <message>
        <source>重启后生效</source>
        <translation>Takes effect after a restart</translation>
    </message>
    <message>
        <source>保存设置</source>
        <translation>Save settings</translation>
    </message>
</context>
<context>
    <name>SortOption</name>
    <message>
        <source>文件名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>文件大小</source>
        <translation>File size</translation>
    </message>
</context>
<context>
    <name>TabButton</name>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TabStrip</name>
    <message>
        <source>更多标签</source>
        <translation>More tabs</translation>
    </message>
</context>
<context>
    <name>WindowButtons</name>
    <message>
        <source>最小化</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>最大化</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>关闭窗口</source>
        <translation>Close window</translation>
    </message>
    <message>
        <source>还原</source>
        <translation>Restore</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Lekto 已在运行，已交给运行中的窗口</source>
        <translation>Lekto is already running; the files were handed to the running window</translation>
    </message>
    <message>
        <source>Lekto 已在运行</source>
        <translation>Lekto is already running</translation>
    </message>
    <message>
        <source>另一个 Lekto 窗口已经打开，请切换到它。</source>
        <translation>Another Lekto window is already open. Please switch to it.</translation>
    </message>
</context>
</TS>
