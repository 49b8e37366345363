#include "framework/collection/CaixaContaBoleto.h"

#include "framework/core/FormatoNumero.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/Nutildb.h"

Ncobranca::TnCaixaContaBoleto Ncobranca::LerCaixaContaBoleto(TnDMConexao &con, int caixa)
{
    TnCaixaContaBoleto r;
    const Nutildb::TnSQLResult cc = Nutildb::AbrirSQL(
        L("select ca.CODIGOBANCO, ca.NUMEROAGENCIA, ag.DIGITOAGENCIA, ca.NUMEROCONTA, ca.DIGITOCONTA, "
          "ca.NUMEROCONVENIO, ca.CODIGOCEDENTE, ca.POSTOBENEFICIARIO, b.POSTOBENEFICIARIO as BANCOPOSTOBENEF, "
          "ca.TAXAMULTACONTA, ca.TAXAJUROCONTA from CAIXACONTA ca left join AGENCIA ag on ag.CODIGOBANCO = "
          "ca.CODIGOBANCO and ag.NUMEROAGENCIA = ca.NUMEROAGENCIA left join BANCO b on b.CODIGOBANCO = "
          "ca.CODIGOBANCO where ca.CODIGOCAIXACONTA = ?"),
        {caixa}, &con);
    cc->First();
    if (cc->Eof())
        return r;
    r.Encontrada = true;
    for (const char *campo : {"CODIGOBANCO", "NUMEROAGENCIA", "DIGITOAGENCIA", "NUMEROCONTA", "DIGITOCONTA",
                              "NUMEROCONVENIO", "CODIGOCEDENTE", "POSTOBENEFICIARIO", "BANCOPOSTOBENEF"})
        r.Campos.insert(L(campo), cc->FieldByName(L(campo))->AsString().trimmed());
    const auto s = [&r](const char *campo) { return r.Campos.value(L(campo)); };
    TnContaBoleto &conta = r.Conta;
    conta.Banco = s("CODIGOBANCO").toInt();
    conta.Agencia = s("NUMEROAGENCIA");
    conta.DigitoAgencia = s("DIGITOAGENCIA");
    conta.Conta = s("NUMEROCONTA");
    conta.DigitoConta = s("DIGITOCONTA");
    conta.Convenio = s("NUMEROCONVENIO");
    conta.Cedente = conta.Banco == 104 ? NormalizarCedenteCEF(s("CODIGOCEDENTE")) : s("CODIGOCEDENTE");
    conta.Posto = !s("POSTOBENEFICIARIO").isEmpty() && s("BANCOPOSTOBENEF") == L("1") ? s("POSTOBENEFICIARIO")
                                                                                      : conta.DigitoAgencia;
    for (const auto &[campo, texto] : {std::pair{"TAXAMULTACONTA", "Após o vencimento cobrar multa de %1%."},
                                       std::pair{"TAXAJUROCONTA", "Após o vencimento cobrar juros de %1% ao mês."}}) {
        const TnField *f = cc->FieldByName(L(campo));
        if (!f->IsNull() && f->AsDecimal().Sign() > 0)
            r.Instrucoes << L(texto).arg(nFormatarNumero(f->AsDecimal()));
    }
    return r;
}

QString Ncobranca::FormatarInscricao(const QString &inscricao)
{
    const QString d = Nutil::LimparStrToInteger(inscricao);
    if (d.size() == 14)
        return Nutil::FormatarCNPJ(d);
    if (d.size() == 11)
        return Nutil::FormatarCPF(d);
    return inscricao.trimmed();
}

QString Ncobranca::JuntarPreenchidos(const QStringList &partes, const QString &separador)
{
    QStringList cheias;
    for (const QString &p : partes)
        if (!p.trimmed().isEmpty())
            cheias << p.trimmed();
    return cheias.join(separador);
}
