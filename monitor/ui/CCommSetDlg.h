#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace monitor::ui {

// The connection settings: a serial link (port and rate) or a network link (address and TCP
// port), and whether a new serial rate is first sent to the controller. The port list is the
// machine's ports by the port-name rule ("COM1  (/dev/ttyUSB0)"); a path beginning with "/"
// may be typed instead.
class CCommSetDlg : public QDialog {
public:
    explicit CCommSetDlg(QWidget* parent);

    void SetValues(int port, int rate, int rateChange, const std::string& host, int tcpPort, std::uint8_t linkType);
    void GetValues(int& port, int& rate, int& rateChange, std::string& host, int& tcpPort,
                   std::uint8_t& linkType) const;
    // The device path chosen: a typed path, or the listed port's device (empty when the list
    // has none).
    void SetPortPath(const std::string& path) { m_portPath = path; }
    const std::string& PortPath() const { return m_portPath; }

    // Where the port list comes from (tests give a fixed one).
    static std::function<std::vector<std::string>()>& PortList();

    // Builds the controls from the values (dialog initialisation).
    void OnInitDialog();
    void OnNetworkToggled();
    // OK: false (the dialog stays open, with the range message) for a bad TCP port.
    bool OnOK();

    QCheckBox* NetworkBox() const { return m_network; }
    QComboBox* PortCombo() const { return m_portList; }
    QComboBox* RateCombo() const { return m_rateList; }
    QCheckBox* RateChangeBox() const { return m_rateChange; }
    QLineEdit* HostEdit() const { return m_address; }
    QLineEdit* TcpPortEdit() const { return m_tcpPort; }
    QLabel* Label1012() const { return m_label1012; }
    QLabel* Label1013() const { return m_label1013; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void NetworkLayout(bool clearRateChange);
    void SerialLayout();

    QLineEdit* m_tcpPort = nullptr;
    QLineEdit* m_address = nullptr;
    QCheckBox* m_network = nullptr;
    QComboBox* m_portList = nullptr;
    QComboBox* m_rateList = nullptr;
    QCheckBox* m_rateChange = nullptr;
    QLabel* m_label1012 = nullptr;
    QLabel* m_label1013 = nullptr;
    std::vector<std::string> m_ports;
    std::uint8_t m_linkType = 0;
    int m_tcpPortValue = 0;
    std::string m_remoteHost;
    int m_rate = 9600;
    int m_port = 1;
    int m_rateChangeValue = 0;
    std::string m_portPath;
    bool m_initialised = false;
};

}  // namespace monitor::ui
