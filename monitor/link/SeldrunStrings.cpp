/*
 * Fills the program's string table with one of two parallel lists of the same thirteen numbers. A
 * text added to one list needs its counterpart in the other, or that language gets no entry for
 * the number from here.
 */
#include "monitor/link/SeldrunStrings.h"

#include "platform/ui/StringTable.h"

void LoadSeldrunStrings(int language)
{
    if (language == 0) {
        // The host and port texts are pieces of one status line, so their spaces and the leading
        // comma are part of the layout. The search question names the OK and Cancel buttons and
        // has to agree with what the message box offers.
        platform::ui::AppStrings().Add({
            {kStrLinkConnected, "Connected"},
            {kStrLinkNotConnected, "Not connected"},
            {kStrNetStatusHost, "Host "},
            {kStrNetStatusPort, ", port "},
            {kStrNetConnectFailed, "Could not connect to the controller over the network."},
            {kStrInfoCaption, "Information"},
            {kStrSearchNoRate, "The controller did not answer at any baud rate."},
            {kStrTransferRunning, "A transfer is running. Please wait until it has finished."},
            {kStrNoAnswerSearch,
             "The controller does not answer. Press OK to search for its baud rate, or Cancel to stop."},
            {kStrNetNoAnswer, "The controller does not answer over the network."},
            {kStrPortBusy, "The serial port is in use by another program, or access to it is denied."},
            {kStrPortMissing, "The serial port does not exist."},
            {kStrNetReconnectPending,
             "Connection closed to drop the rest of the transfer; the next command reconnects."},
        });
        return;
    }
    // Reached for any language but 0, so an unknown number still loads a full list.
    platform::ui::AppStrings().Add({
        {kStrLinkConnected, "已连接"},
        {kStrLinkNotConnected, "未连接"},
        {kStrNetStatusHost, "主机 "},
        {kStrNetStatusPort, "，端口 "},
        {kStrNetConnectFailed, "无法通过网络连接控制器。"},
        {kStrInfoCaption, "提示"},
        {kStrSearchNoRate, "在所有波特率下控制器都没有应答。"},
        {kStrTransferRunning, "正在传输，请等待传输结束。"},
        {kStrNoAnswerSearch, "控制器没有应答。按“确定”搜索波特率，按“取消”停止。"},
        {kStrNetNoAnswer, "控制器没有通过网络应答。"},
        {kStrPortBusy, "串口已被其他程序占用，或没有访问权限。"},
        {kStrPortMissing, "串口不存在。"},
        {kStrNetReconnectPending, "已关闭连接以丢弃传输的剩余部分；下一条命令将重新连接。"},
    });
}
